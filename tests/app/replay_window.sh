#!/usr/bin/env bash
# Plays a recorded night in a real window with real X input events (xdotool), for the replay test:
#   xvfb-run -a -s "-screen 0 1280x800x24" replay_window.sh GAME DIR
# Writes DIR/window.jsonl (the window's trace) and DIR/night.replay. The window is 1280 x 720, so a
# canvas point (x, y) is at (x * 2/3, y * 2/3) in the window.
# xdotool, not SDL's own event injection: its clicks and keys go through the X server and SDL's X11
# event handling as a player's mouse and keyboard do, so the window's mapping of window pixels to the
# canvas and of X keys to the game's key names is what gets recorded and checked.
set -euo pipefail
game=$1 dir=$2
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$game" --scene Game --night 2 --difficulty Normal --seed 5 \
  --data-dir "$dir/data" --record "$dir/night.replay" --trace "$dir/window.jsonl" 2> "$dir/window.err" &
pid=$!
wid=
for _ in $(seq 300); do   # up to 30 s: a busy machine is slow to open a window
  wid=$(xdotool search --name '^Brindlecote$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then kill "$pid"; echo "no window came up" >&2; exit 1; fi
sleep 1
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep "$3"; }
click 640 703 0.8     # the camera panel up
click 640 703 0.6     # and down
click 347 427 0.7     # into the closet
click 347 427 0.5     # and out
xdotool mousemove --window "$wid" 900 300 mousedown 1; sleep 0.3; xdotool mouseup 1
xdotool key --window "$wid" Escape; sleep 0.6   # pause
xdotool key --window "$wid" Escape; sleep 0.6   # resume
kill -TERM "$pid"   # SDL turns it into a quit: the window closes as when its close button is pressed
wait "$pid"
