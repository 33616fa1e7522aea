#!/usr/bin/env bash
# Generates the mini-games' sounds under assets/audio/minigames/ with sox. The results are committed;
# building and playing need no audio tools.
#
#   catch.wav       the catch game: something good lands on Bert's tray (a soft pluck)
#   catch_bad.wav   a rusty gear lands on it (a dull clank)
#   tile_turn.wav   the puzzle: a tile turns a quarter (a short ratchet)
#   serve.wav       the bar game: a glass set down on the bar
#   coin.wav        the right product: a coin in the jar
#   exit.wav        the stock is used up and the back door opens (a low creak)
#
# Needs: sox: apt-get install sox libsox-fmt-base.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio/minigames"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=22050
mkdir -p "$out"

# s NAME ARGS...: a mono file at the effects' rate from `sox -n`.
s() {
  local name="$1"
  shift
  sox -n -r "$rate" -c 1 -b 16 "$tmp/$name.wav" "$@"
}

# A pluck: a plucked string a fifth over a low body, gone in a quarter second.
s pluck_hi synth 0.25 pluck 660 fade q 0.002 0.25 0.2
s pluck_lo synth 0.25 pluck 440 fade q 0.002 0.25 0.22 vol 0.6
sox -m "$tmp/pluck_hi.wav" "$tmp/pluck_lo.wav" "$out/catch.wav" gain -n -4

# A clank: filtered noise and a low square that dies fast, the metal detuned.
s clank_noise synth 0.3 brownnoise lowpass 900 fade q 0.002 0.3 0.26
s clank_tone synth 0.3 square 110 square 117 fade q 0.002 0.3 0.28 vol 0.3
sox -m "$tmp/clank_noise.wav" "$tmp/clank_tone.wav" "$out/catch_bad.wav" gain -n -4

# A ratchet: four quick clicks over the nine frames a tile takes to turn.
for i in 0 1 2 3; do
  s "click$i" synth 0.012 whitenoise highpass 1800 fade q 0.001 0.012 0.008 pad 0 0.026
done
sox "$tmp/click0.wav" "$tmp/click1.wav" "$tmp/click2.wav" "$tmp/click3.wav" "$out/tile_turn.wav" gain -n -6

# A glass set down: a short knock and a ring high up.
s knock synth 0.05 brownnoise lowpass 500 fade q 0.001 0.05 0.04
s ring synth 0.4 sine 2350 sine 3120 fade q 0.001 0.4 0.38 vol 0.25
sox "$tmp/knock.wav" "$tmp/knock_long.wav" pad 0 0.35
sox -m "$tmp/knock_long.wav" "$tmp/ring.wav" "$out/serve.wav" gain -n -5

# A coin: two bright bells, the second a fourth up.
s bell1 synth 0.18 sine 1568 fade q 0.001 0.18 0.16
s bell2 synth 0.35 sine 2093 fade q 0.001 0.35 0.33
sox "$tmp/bell1.wav" "$tmp/bell2.wav" "$out/coin.wav" gain -n -5

# A door: a wavering low creak and the thud of it swinging open.
s creak synth 1.1 sawtooth 90-140 tremolo 19 80 lowpass 1200 fade t 0.1 1.1 0.3 vol 0.5
s thud synth 0.2 brownnoise lowpass 200 fade q 0.002 0.2 0.18
sox "$tmp/creak.wav" "$tmp/thud.wav" "$out/exit.wav" gain -n -4

for f in "$out"/*.wav; do echo "wrote $f ($(soxi -D "$f") s)"; done
