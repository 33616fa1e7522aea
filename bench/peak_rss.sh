#!/usr/bin/env bash
# Peak resident memory of the game in a real window under Xvfb, playing night 1 with the keeper bot
# (it looks at every camera in turn, answers the alarm and winds the music box) for FRAMES frames at
# the window's 60 a second. Run once with the renderer the game picks and once with SDL's OpenGL one.
#
#   bench/peak_rss.sh [FRAMES] [GAME_BINARY]     # FRAMES defaults to 2400 (40 s)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:-2400}"
game="${2:-$root/build/brindlecote}"
. "$root/bench/xvfb.sh"
data="$(mktemp -d)"
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$data"' EXIT
start_xvfb

peak() {  # $@: environment for the run; prints the peak RSS in MiB
    env "$@" /usr/bin/time -f "%M" "$game" --scene Game --night 1 --difficulty Normal --bot keeper \
        --frames "$frames" --data-dir "$data" 2>&1 > /dev/null | tail -1 | awk '{ printf "%.0f", $1 / 1024 }'
}
echo "peak RSS, window, night 1 with the keeper, $frames frames:"
echo "  the renderer the game picks: $(peak) MiB"
echo "  SDL_RENDER_DRIVER=opengl:    $(peak SDL_RENDER_DRIVER=opengl) MiB"
