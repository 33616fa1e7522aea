#!/usr/bin/env bash
# Generates the story clips' scores and sounds under assets/audio/cutscenes/ with sox: a slow drone for
# each clip on its own root (low and minor for the enemies' nights, a bare fifth for the last), and the
# sounds of the shots (footsteps coming closer, a body dragged over a floor). The results are
# committed; building and playing need no sox.
#
#   tools/gen_cutscene_sounds.sh
#
# Needs: sox with Ogg Vorbis (apt-get install sox libsox-fmt-base).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio/cutscenes"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rate=22050
mkdir -p "$out"

s() {
  local name="$1"
  shift
  sox -n -r "$rate" -c 1 -b 16 "$tmp/$name.wav" "$@"
}

# score NAME ROOT THIRD FIFTH: a 16 s loop, the chord's tones breathing in and out of phase, over a hiss.
score() {
  local name="$1" r="$2" t="$3" f="$4"
  s "$name-r" synth 16 sine "$r" tremolo 0.125 40 vol 0.5
  s "$name-t" synth 16 sine "$t" tremolo 0.1875 70 vol 0.22
  s "$name-f" synth 16 triangle "$f" tremolo 0.0625 80 vol 0.18
  s "$name-n" synth 16 pinknoise lowpass 900 vol 0.05
  sox -m "$tmp/$name-r.wav" "$tmp/$name-t.wav" "$tmp/$name-f.wav" "$tmp/$name-n.wav" "$tmp/$name.wav" \
    reverb 60 remix - fade t 0.5 16 0.5
  sox "$tmp/$name.wav" -C 2 "$out/$name.ogg" gain -n -10
}

score score_bert 55 65.41 82.41       # A, C, E
score score_ronald 49 58.27 73.42     # G, B flat, D
score score_garry 43.65 51.91 65.41   # F, A flat, C
score score_final 65.41 65.41 98      # C and its fifth, no third

# Polly's: the drone under a music box's five slow notes, going out of tune.
s pb-drone synth 16 sine 58.27 tremolo 0.125 40 vol 0.4
for n in 1 2 3 4 5; do
  f=$(echo "880 987.77 1046.5 987.77 739.99" | cut -d' ' -f"$n")
  s "pb-$n" synth 0.9 pluck "$f" fade p 0 0.9 0.85 vol 0.35 pad 0 0.7
done
sox "$tmp/pb-1.wav" "$tmp/pb-2.wav" "$tmp/pb-3.wav" "$tmp/pb-4.wav" "$tmp/pb-5.wav" "$tmp/pb-tune.wav" \
  pad 0 0 repeat 1 bend 6,-40,2
sox "$tmp/pb-tune.wav" "$tmp/pb-tune16.wav" pad 0 "$(echo "16 - $(soxi -D "$tmp/pb-tune.wav")" | bc -l)"
sox -m "$tmp/pb-drone.wav" "$tmp/pb-tune16.wav" "$tmp/pb.wav" trim 0 16 reverb 70 remix - fade t 0.5 16 0.5
sox "$tmp/pb.wav" -C 2 "$out/score_polly.ogg" gain -n -9

# Footsteps coming closer: six heavy steps, each louder than the last.
for n in 1 2 3 4 5 6; do
  v=$(echo "0.15 + $n * 0.13" | bc -l)
  s "step-$n" synth 0.14 sine 70-40 fade p 0 0.14 0.12 vol "$v" pad 0 0.52
done
s clank synth 0.05 square 300 fade p 0 0.05 0.04 vol 0.1 pad 0 0.61
sox "$tmp/step-1.wav" "$tmp/step-2.wav" "$tmp/step-3.wav" "$tmp/step-4.wav" "$tmp/step-5.wav" \
  "$tmp/step-6.wav" "$tmp/steps.wav"
sox "$tmp/steps.wav" "$out/steps.wav" lowpass 1200 reverb 40 gain -n -4

# A body dragged over a floor: scraping noise that swells and stops.
s drag synth 2.6 brownnoise bandpass 380 300 tremolo 3 60 fade q 0.3 2.6 0.6
sox "$tmp/drag.wav" "$out/drag.wav" gain -n -6
