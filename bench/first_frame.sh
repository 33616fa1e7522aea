#!/usr/bin/env bash
# Launch to first presented frame under Xvfb: the game (main menu, one frame, then it closes) beside
# build/bare_window (a bare SDL program that opens a window and presents once), interleaved, on a
# quiet machine and then with a busy loop on every core. Prints the medians and their ratio.
#
#   bench/first_frame.sh [RUNS] [GAME_BINARY]     # RUNS defaults to 15
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
game="${2:-$root/build/brindlecote}"
bare="$root/build/bare_window"
data="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
busy=()
cleanup() {
    for p in "${busy[@]}"; do kill "$p" 2> /dev/null || true; done
    kill "$xvfb" 2> /dev/null || true
    rm -rf "$data"
}
trap cleanup EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
sleep 0.3

ms() {  # wall milliseconds of one run of the command
    local t0 t1
    t0=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {  # $1: label
    local g=() b=()
    # One launch first: the data folder then holds what a player's second start finds.
    ms "$game" --frames 1 --data-dir "$data" > /dev/null
    for _ in $(seq "$runs"); do
        g+=("$(ms "$game" --frames 1 --data-dir "$data")")
        b+=("$(ms "$bare")")
    done
    local mg mb
    mg=$(printf '%s\n' "${g[@]}" | median)
    mb=$(printf '%s\n' "${b[@]}" | median)
    awk -v l="$1" -v g="$mg" -v b="$mb" \
        'BEGIN { printf "%s: game %d ms / bare SDL %d ms = %.2f\n", l, g, b, (b > 0 ? g / b : 0) }'
}

measure "quiet machine"
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
measure "every core busy"
