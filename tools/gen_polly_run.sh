#!/usr/bin/env bash
# Generates Polly's run (assets/audio/polly_run.ogg): three seconds of quickening footfalls under a
# rising, wavering wail. Her attack lasts as long as this sound, so keep it near three seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio/polly_run.ogg"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=44100

# Footfalls: thumps of filtered noise, closer together towards the end.
steps=()
gap=0.42
i=0
total=0
while awk -v t="$total" 'BEGIN { exit !(t < 2.9) }'; do
  f="$tmp/step$(printf '%02d' "$i").wav"
  sox -r "$rate" -n -c 1 "$f" synth 0.06 brownnoise lowpass 300 fade q 0.002 0.06 0.05 vol 0.9 pad 0 "$gap"
  steps+=("$f")
  total=$(awk -v t="$total" -v g="$gap" 'BEGIN { print t + g + 0.06 }')
  gap=$(awk -v g="$gap" 'BEGIN { g = g * 0.86; if (g < 0.09) g = 0.09; print g }')
  i=$((i + 1))
done
# Mixing pads the shorter footfalls out to the wail's three seconds.
sox "${steps[@]}" "$tmp/steps.wav"

# The wail: a sweep upwards with a fast vibrato, swelling to the end.
sox -r "$rate" -n -c 1 "$tmp/wail.wav" synth 3 sine 300-900 synth 3 sine amod 7 60 \
  fade t 1.2 3 0.15 vol 0.35

sox -m "$tmp/steps.wav" "$tmp/wail.wav" -C 3 "$out" gain -n -2 rate 22050
echo "wrote $out ($(soxi -D "$out") s)"
