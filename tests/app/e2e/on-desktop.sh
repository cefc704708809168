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

case $manager in
    none) ;;
    openbox) start openbox --sm-disable ;;
    xfwm4) start xfwm4 --compositor=off --sm-client-disable ;;
    marco) start marco --no-composite --sm-disable ;;
    *) echo "on-desktop.sh: unknown window manager $manager" >&2; exit 2 ;;
esac
if [ "$manager" != none ]; then
    # A window manager announces itself on the root window once it manages it.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        tries=$((tries + 1))
        if [ $tries -gt 300 ]; then
            echo "on-desktop.sh: $manager did not start" >&2
            exit 2
        fi
        sleep 0.05
    done
fi

case $compositor in
    none) ;;
    xcompmgr) start xcompmgr ;;
    *) echo "on-desktop.sh: unknown compositor $compositor" >&2; exit 2 ;;
esac

"$@"
status=$?
exit $status
