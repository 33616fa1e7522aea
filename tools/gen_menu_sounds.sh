#!/usr/bin/env bash
# Generates the main menu's sound loop under assets/audio/menu/: three clips that the menu plays one
# after another at random, so they share one mood and each begins and ends near silence.
#   wind.ogg   wind round the building, rising and falling
#   creak.ogg  the hall settling: a slow creak over a low room tone
#   drone.ogg  a low, slightly detuned drone with a far-off music-box note
# Needs: sox with Ogg Vorbis (apt-get install sox libsox-fmt-base).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio/menu"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rate=22050

# Wind: brown noise through a band that sweeps, faded in and out.
sox -n -r $rate -c 1 "$tmp/noise.wav" synth 12 brownnoise
sox "$tmp/noise.wav" "$tmp/wind.wav" sinc 150-900 tremolo 0.15 60 tremolo 0.4 30 fade q 2 12 3
sox "$tmp/wind.wav" -C 2 "$out/wind.ogg" gain -n -14

# Creak: a slow, rough tone bending down, twice, over room tone.
sox -n -r $rate -c 1 "$tmp/room.wav" synth 10 pinknoise lowpass 400 vol 0.25
sox -n -r $rate -c 1 "$tmp/bend.wav" synth 1.4 sawtooth 210-150 tremolo 31 80 lowpass 1400 fade q 0.2 1.4 0.5
sox "$tmp/bend.wav" "$tmp/bend2.wav" pitch -300 pad 0 0.3
sox "$tmp/bend.wav" "$tmp/bend2.wav" "$tmp/creaks.wav" pad 3.5 3
sox -m "$tmp/room.wav" -v 0.5 "$tmp/creaks.wav" "$tmp/creak.wav" trim 0 10 fade q 1.5 10 2 gain -10 reverb 50
sox "$tmp/creak.wav" -C 2 "$out/creak.ogg" gain -n -14 remix -

# Drone: two low sines a little apart beat slowly; a music-box note rings far away near the end.
sox -n -r $rate -c 1 "$tmp/low.wav" synth 11 sine 55 sine 55.7 remix - lowpass 300
sox -n -r $rate -c 1 "$tmp/note.wav" synth 2.5 pluck E6 fade p 0 2.5 2.2 pad 6.5 2
sox -m -v 0.5 "$tmp/low.wav" -v 0.15 "$tmp/note.wav" "$tmp/drone.wav" fade q 2 11 2.5 gain -8 reverb 60
sox "$tmp/drone.wav" -C 2 "$out/drone.ogg" gain -n -15 remix -

for f in "$out"/*.ogg; do echo "wrote ${f#"$root"/} ($(soxi -D "$f") s)"; done
