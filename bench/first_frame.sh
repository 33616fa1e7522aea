#!/usr/bin/env bash
# Launch to first presented frame under Xvfb: the game (main menu, one frame) beside build/bare_window
# (a bare SDL program that opens a window and presents once) on the renderer the game picks here,
# interleaved, with the data folder warm (a player's second start) and fresh (the first start: a new,
# empty folder each run), on a quiet machine and then with a busy loop on every core. Both programs
# are timed from launch to the moment their first SDL_RenderPresent returns (build/libfirst_present.so,
# preloaded), not to their exit. Prints the medians and their ratios.
#
# Several game binaries (a build before a change and one after) are run in the same rounds, each
# beside the same bare window, so a busy machine's ups and downs fall on all of them alike.
#
#   bench/first_frame.sh [RUNS] [GAME_BINARY...]     # RUNS defaults to 15, the binary to build/brindlecote
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
shift || true
games=("$@")
[ ${#games[@]} -gt 0 ] || games=("$root/build/brindlecote")
game="${games[0]}"
bare="$root/build/bare_window"
hook="$root/build/libfirst_present.so"
[ -f "$hook" ] || { echo "first_frame: no $hook (tools/build.sh first_present)" >&2; exit 1; }
. "$root/bench/xvfb.sh"
work="$(mktemp -d)"
busy=()
xvfb_pid=
cleanup() {
    for p in "${busy[@]}"; do kill "$p" 2> /dev/null || true; done
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
start_xvfb
bare_renderer_args "$game" "$work/probe"
echo "bare window: ${bare_args[*]:-the default renderer}"

ms() {  # milliseconds from launch to the first present of one run of the command
    local t0 t1
    rm -f "$work/present"
    t0=$(date +%s%N)
    LD_PRELOAD="$hook" FIRST_PRESENT_FILE="$work/present" "$@" > /dev/null 2>&1 || true
    t1=$(cat "$work/present" 2> /dev/null || echo "$t0")
    echo $(((t1 - t0) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

measure() {  # $1: label, $2: warm or fresh
    local b=() i k
    local -A g=()
    # Warm: one launch first, so the data folder holds what a player's second start finds.
    if [ "$2" = warm ]; then
        for k in "${!games[@]}"; do ms "${games[$k]}" --frames 1 --data-dir "$work/warm$k" > /dev/null; done
    fi
    for i in $(seq "$runs"); do
        for k in "${!games[@]}"; do
            if [ "$2" = warm ]; then
                g[$k]+="$(ms "${games[$k]}" --frames 1 --data-dir "$work/warm$k") "
            else
                g[$k]+="$(ms "${games[$k]}" --frames 1 --data-dir "$work/fresh$i") "
                rm -rf "$work/fresh$i"
            fi
        done
        b+=("$(ms "$bare" "${bare_args[@]}")")
    done
    local mg mb
    mb=$(printf '%s\n' "${b[@]}" | median)
    for k in "${!games[@]}"; do
        mg=$(tr ' ' '\n' <<< "${g[$k]}" | grep . | median)
        local name="${games[$k]}"
        [ ${#games[@]} -gt 1 ] || name=game
        awk -v l="$1" -v n="$name" -v g="$mg" -v b="$mb" \
            'BEGIN { printf "%s: %s %d ms / bare SDL %d ms = %.2f\n", l, n, g, b, (b > 0 ? g / b : 0) }'
    done
}

measure "quiet, warm data folder" warm
measure "quiet, fresh data folder" fresh
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done
measure "every core busy, warm data folder" warm
measure "every core busy, fresh data folder" fresh
