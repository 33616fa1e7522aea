#!/usr/bin/env bash
# Generates the music box's lullaby (assets/audio/music_box.ogg): a slow waltz of our own in A minor,
# plucked tines with a bell overtone, played twice over: 96 seconds, so that on night 1 at Normal
# the box lasts a minute and a half before Polly comes. The result is committed; building and
# playing need no sox.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio/music_box.ogg"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rate=44100
beat=0.5   # seconds per beat, three beats a bar

# The tune: note names with their length in beats; "r" is a rest.
tune=(
  A5:1 C6:1 E6:1   D6:2 C6:1   B5:1 G5:1 B5:1   A5:3
  E5:1 A5:1 C6:1   B5:2 A5:1   G#5:1 E5:1 G#5:1 A5:3
  C6:1 E6:1 A6:1   G6:2 F6:1   E6:1 D6:1 C6:1   B5:3
  A5:1 B5:1 C6:1   D6:1 C6:1 B5:1   A5:1 G#5:1 B5:1   A5:3
  F5:1 A5:1 C6:1   E6:2 D6:1   C6:1 B5:1 A5:1   E5:3
  D5:1 F5:1 A5:1   G#5:2 B5:1  E6:1 D6:1 B5:1   C6:3
  A5:1 C6:1 E6:1   F6:2 E6:1   D6:1 C6:1 B5:1   C6:2 r:1
  E5:1 A5:1 B5:1   C6:1 B5:1 G#5:1   A5:3   r:3
)

i=0
list=()
for entry in "${tune[@]}"; do
  note="${entry%%:*}"
  beats="${entry##*:}"
  len=$(awk -v b="$beats" -v s="$beat" 'BEGIN { printf "%.3f", b * s }')
  file="$tmp/$(printf '%03d' "$i").wav"
  if [ "$note" = "r" ]; then
    sox -n -r "$rate" -c 1 "$file" trim 0 "$len"
  else
    # A tine: the fundamental, a bright partial and a short bell overtone, all decaying.
    sox -r "$rate" -c 2 -n -c 1 "$file" synth "$len" sine "%$(awk -v n="$note" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ");
        name = substr(n, 1, length(n) - 1); oct = substr(n, length(n), 1);
        for (k = 1; k <= 12; k++) if (names[k] == name) idx = k - 1;
        print (oct + 1) * 12 + idx - 69 }')" \
      sine "%$(awk -v n="$note" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ");
        name = substr(n, 1, length(n) - 1); oct = substr(n, length(n), 1);
        for (k = 1; k <= 12; k++) if (names[k] == name) idx = k - 1;
        print (oct + 1) * 12 + idx - 69 + 19 }')" \
      remix 1v0.75,2v0.25 fade h 0.004 "$len" "$(awk -v l="$len" 'BEGIN { printf "%.3f", l - 0.004 }')" \
      vol 0.5
  fi
  list+=("$file")
  i=$((i + 1))
done

sox "${list[@]}" "${list[@]}" "$tmp/dry.wav"
# A little room and a slow wobble, as an old spring-driven box has.
sox "$tmp/dry.wav" -C 3 "$out" tremolo 5 12 reverb 35 50 60 gain -n -3 rate 22050
echo "wrote $out ($(soxi -D "$out") s)"
