#!/usr/bin/env bash
# What one headless screenshot of the office costs: the median wall time of a run whose script waits
# a second and takes the screenshot, minus that of the same run that only waits, interleaved, with the
# data folder warm (it holds the window's big rasters, as after a player's first start) and fresh.
#
#   bench/screenshot.sh [RUNS] [GAME_BINARY]     # RUNS defaults to 11
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-11}"
game="${2:-$root/build/brindlecote}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy
printf 'wait 1\nscreenshot office.png\n' > "$work/shot.script"
printf 'wait 1\n' > "$work/wait.script"

ms() {  # $1: script, $2: data folder; wall milliseconds of one run, to a tenth
    local t0 t1 status=0
    rm -f "$work/office.png"
    t0=$(date +%s%N)
    (cd "$work" && "$game" --headless --scene Game --night 1 --seed 7 --script "$1" --data-dir "$2" \
        > "$work/log" 2>&1) || status=$?
    t1=$(date +%s%N)
    # A run that failed, or a screenshot that was not written, would time nothing worth reporting.
    if [ "$status" -ne 0 ] || { [ "$1" = "$work/shot.script" ] && [ ! -s "$work/office.png" ]; }; then
        echo "screenshot.sh: the run failed (status $status):" >&2
        tail -5 "$work/log" >&2
        exit 1
    fi
    echo $(((t1 - t0) / 100000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

ms "$work/shot.script" "$work/warm" > /dev/null  # the first start fills the folder
shot=() fresh=() plain=()
for i in $(seq "$runs"); do
    shot+=("$(ms "$work/shot.script" "$work/warm")")
    plain+=("$(ms "$work/wait.script" "$work/warm")")
    fresh+=("$(ms "$work/shot.script" "$work/fresh$i")")
    rm -rf "$work/fresh$i"
done
s=$(printf '%s\n' "${shot[@]}" | median)
p=$(printf '%s\n' "${plain[@]}" | median)
f=$(printf '%s\n' "${fresh[@]}" | median)
awk -v s="$s" -v p="$p" -v f="$f" 'BEGIN {
    printf "run without a screenshot: %.1f ms\n", p / 10
    printf "one screenshot, warm data folder: %.1f ms\n", (s - p) / 10
    printf "one screenshot, fresh data folder: %.1f ms\n", (f - p) / 10
}'
