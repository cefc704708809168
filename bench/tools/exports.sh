#!/usr/bin/env bash
# Runs each command-line export and check of `fennow` once, headless, in a
# temporary folder, pinned to the given cores, and prints its wall time, CPU
# time (user + system) and peak resident memory. The food export also reports
# the resident memory after its 96th and its 432nd frame (the exporters'
# "fennow.export" logging category, off unless asked for).
#
# Usage: bench/tools/exports.sh [BUILD_DIR] [CORES]
#   BUILD_DIR  a build with bin/fennow (default build-release)
#   CORES      a taskset core list (default 0; "0-3" for four cores)
set -euo pipefail

build=${1:-build-release}
cores=${2:-0}
fennow=$(realpath "$build/bin/fennow")
[ -x "$fennow" ] || { echo "no $fennow: build it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Keep the run off the user's files.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"

echo "cores $cores, $(uptime | sed 's/.*load/load/')"
printf '%-28s %8s %8s %9s\n' what wall_s cpu_s peak_MB

# run NAME ARGS...: one timed run in a fresh folder.
run() {
    local name=$1
    shift
    local dir="$work/$name"
    mkdir -p "$dir"
    (cd "$dir" && /usr/bin/time -f '%e %U %S %M' -o "$dir/time" \
        taskset -c "$cores" "$fennow" "$@" >"$dir/stdout" 2>"$dir/stderr") ||
        { echo "$name failed:" >&2; tail -5 "$dir/stderr" >&2; return 1; }
    read -r wall user system peak <"$dir/time"
    printf '%-28s %8.2f %8.2f %9.1f\n' "$name" "$wall" "$(echo "$user + $system" | bc)" \
        "$(echo "scale=1; $peak / 1024" | bc)"
}

run clip-rest240 --export-golden-rest120 out/rest.gif
QT_LOGGING_RULES="fennow.export.debug=true" run food432 --export-golden-food out/food.gif
for frame in 96 432; do
    sed -n "s/.*after frame $frame: \([0-9.]*\) MB resident.*/  food RSS after frame $frame: \1 MB/p" \
        "$work/food432/stderr"
done
run care-demo --export-care-demo meal out/demo.gif
mkdir -p "$work/walk-flow-bake/atlases"
run walk-flow-bake --bake-walk-flow atlases
run review-sheet --cookie-transitions-review out/sheet.png
run full-body192 --export-full-body out/body.gif
run portrait-wake --export-golden-wake out/wake.gif
run self-test --self-test
for check in --cookie-petting-test --cookie-ball-water-test --cookie-transitions-test \
    --companion-size-test --kitten-tail-test --kitten-sleep-test --kitten-yawn-test \
    --kitten-water-test --kitten-treat-test --kitten-self-play-test --kitten-yarn-test \
    --kitten-scratch-test --kitten-position-test --sniff-walk-test; do
    run "${check#--}" "$check"
done
