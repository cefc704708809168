#!/bin/sh
# Runs a command on the current X display under a window manager and a
# compositor, each started and ready before it, as on a desktop session where
# the applications start after them.
#
#   on-desktop.sh WINDOW_MANAGER COMPOSITOR COMMAND...
#
# WINDOW_MANAGER: openbox, xfwm4, marco or none; COMPOSITOR: xcompmgr or none.
# They keep their settings in a home of their own, never the user's.
set -u
manager=$1
compositor=$2
shift 2

home=$(mktemp -d)
pids=""
finish() {
    [ -n "$pids" ] && kill $pids 2>/dev/null
    rm -rf "$home"
}
trap finish EXIT

start() {
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache "$@" &
    pids="$pids $!"
}

launch_manager() {
    case $manager in
        openbox) start openbox --sm-disable ;;
        xfwm4) start xfwm4 --compositor=off --sm-client-disable ;;
        marco) start marco --no-composite --sm-disable ;;
        *) echo "on-desktop.sh: unknown window manager $manager" >&2; exit 2 ;;
    esac
    manager_pid=$!
}

if [ "$manager" != none ]; then
    launch_manager
    # A window manager announces itself on the root window once it manages
    # it. One that dies on the way (seen now and then at a cold start) gets
    # one more try.
    tries=0
    retried=no
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        if ! kill -0 "$manager_pid" 2>/dev/null && [ $retried = no ]; then
            echo "on-desktop.sh: $manager stopped at its start; starting it again" >&2
            retried=yes
            launch_manager
        fi
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "on-desktop.sh: $manager did not start" >&2
            exit 2
        fi
        sleep 0.05
    done
    # Announced is not yet managing: openbox may still drop a window mapped
    # while it finishes starting. A small probe window, shown again until the
    # manager has taken one, tells when it takes windows.
    managed=no
    for attempt in 1 2 3 4 5; do
        xev -name on-desktop-probe -geometry 10x10+0+0 >/dev/null 2>&1 &
        probe=$!
        tries=0
        while [ $tries -lt 40 ]; do
            if xprop -name on-desktop-probe WM_STATE 2>/dev/null | grep -q Normal; then
                managed=yes
                break
            fi
            tries=$((tries + 1))
            sleep 0.05
        done
        kill $probe 2>/dev/null
        wait $probe 2>/dev/null
        [ $managed = yes ] && break
    done
    if [ $managed = no ]; then
        echo "on-desktop.sh: $manager takes no windows" >&2
        exit 2
    fi
fi

case $compositor in
    none) ;;
    xcompmgr) start xcompmgr ;;
    *) echo "on-desktop.sh: unknown compositor $compositor" >&2; exit 2 ;;
esac

"$@"
status=$?
exit $status
