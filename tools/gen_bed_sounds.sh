#!/usr/bin/env bash
# Generates the sound under everything and what cuts through it, under assets/audio/ (Ogg, mono):
#   office/room_tone.ogg        the office: ventilation and the monitor's hum, a seamless loop
#   office/creak_{1,2,3}.ogg    far creaks of the building, heard at random in the office
#   rooms/{hall,stage,kitchen,storage}.ogg   the camera rooms' tones through the monitor (loops;
#                               each room plays one at a pitch of its own)
#   cues/{steps,scrape,thump}.ogg   someone has come close: steps, a scrape, a heavy thump
#   Jumpscare/<enemy>.ogg       each enemy's scream
#   pause.ogg, resume.ogg       the night stopping and going on
#   chime_6am.ogg               six in the morning: three strikes that ring out within 1.9 s
#   menu/bed.ogg                the menu screens' low room tone (a loop), under the menu's clips
#   minigames/bed_{catch,puzzle,bar}.ogg   the mini-games' rooms (loops)
# sox runs in its repeatable mode, so running the script again gives the same files, and guards every
# step against clipping.
# Needs: sox with Ogg Vorbis (apt-get install sox libsox-fmt-base).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# Repeatable (fixed seeds for the noise), and guarded: no effect on the way clips.
export SOX_OPTS="-R -G"
rate=22050
mkdir -p "$out/office" "$out/rooms" "$out/cues" "$out/Jumpscare" "$out/menu" "$out/minigames"

# s NAME ARGS...: a mono file at our rate from `sox -n`.
s() {
  local name="$1"
  shift
  sox -n -r "$rate" -c 1 -b 16 "$tmp/$name.wav" "$@"
}
# ogg NAME DEST QUALITY [EFFECTS...]: writes $tmp/NAME.wav to DEST as Ogg Vorbis.
ogg() {
  local name="$1" dest="$2" quality="$3"
  shift 3
  sox "$tmp/$name.wav" -C "$quality" "$out/$dest" "$@"
}
# loop NAME LEN: $tmp/NAME.wav (at least LEN + 1 s long) becomes a seamless loop of LEN seconds: its
# first second is cross-faded (equal power) with the second after LEN.
loop() {
  local name="$1" len="$2"
  sox "$tmp/$name.wav" "$tmp/body.wav" trim 0 "$len" fade q 1 0 0
  sox "$tmp/$name.wav" "$tmp/tail.wav" trim "$len" 1 fade q 0 1 1 pad 0 "$((${len%.*} - 1))"
  sox -m -v 1 "$tmp/body.wav" -v 1 "$tmp/tail.wav" "$tmp/$name.wav" trim 0 "$len"
}

# ---- the office ----
# Air through the vents (pink noise in a low band, breathing slowly) over the monitor's hum: mains
# and its harmonics, and the faint buzz of its transformer.
s vent synth 13 pinknoise highpass 90 lowpass 700 lowpass 900 tremolo 0.12 25
s hum50 synth 13 sine 50
s hum100 synth 13 sine 100
s buzz synth 13 square 100 lowpass 420
sox -m "$tmp/vent.wav" -v 0.18 "$tmp/hum50.wav" -v 0.09 "$tmp/hum100.wav" -v 0.02 "$tmp/buzz.wav" "$tmp/room.wav" \
  gain -n -22
loop room 12
ogg room office/room_tone.ogg 1

# Creaks far off in the building: a beam giving, a settling knock, a long groan; all heard through walls.
s c1 synth 1.1 sawtooth 170-115 tremolo 23 80 bandpass 700 400 fade q 0.15 1.1 0.4 pad 0.2 1.5
sox "$tmp/c1.wav" "$tmp/creak1.wav" lowpass 1100 reverb 70 gain -n -20
ogg creak1 office/creak_1.ogg 1
s k1 synth 0.18 brownnoise lowpass 220 lowpass 220 fade p 0 0.18 0.15 pad 0.1 0.3
s k2 synth 0.14 brownnoise lowpass 300 fade p 0 0.14 0.12 pad 0 1.4
sox "$tmp/k1.wav" "$tmp/k2.wav" "$tmp/knock.wav" reverb 80 gain -n -20
ogg knock office/creak_2.ogg 1
s groan synth 2.2 sawtooth 92-68 tremolo 13 90 lowpass 520 fade q 0.5 2.2 0.9 pad 0.1 1.5
sox "$tmp/groan.wav" "$tmp/groan2.wav" reverb 75 gain -n -19
ogg groan2 office/creak_3.ogg 1

# ---- the camera rooms, as the monitor's small speaker gives them ----
# hall: a large empty space, air moving through it.
s rumble synth 9 brownnoise lowpass 380
s air synth 9 pinknoise bandpass 320 200 tremolo 0.22 40
sox -m "$tmp/rumble.wav" -v 0.7 "$tmp/air.wav" "$tmp/hall.wav"
# stage: the stage lights' hum and a loose fitting buzzing.
s light120 synth 9 sine 120
s light240 synth 9 sine 240
s loose synth 9 square 60 lowpass 900
s floor synth 9 brownnoise lowpass 300
sox -m -v 0.4 "$tmp/light120.wav" -v 0.15 "$tmp/light240.wav" -v 0.05 "$tmp/loose.wav" -v 0.3 "$tmp/floor.wav" \
  "$tmp/stage.wav" tremolo 0.3 20
# kitchen: a fridge's compressor, and water dripping.
s comp110 synth 9 sine 110
s comp220 synth 9 sine 220
sox -m -v 0.5 "$tmp/comp110.wav" -v 0.12 "$tmp/comp220.wav" "$tmp/fridge.wav" tremolo 4 15 lowpass 600
s drop synth 0.06 sine 1500-800 fade p 0 0.06 0.05 vol 0.4
sox "$tmp/drop.wav" "$tmp/drop1.wav" pad 0.7 1.0
sox "$tmp/drop.wav" "$tmp/drop2.wav" pitch -300 pad 0.4 0.6
sox "$tmp/drop1.wav" "$tmp/drop2.wav" "$tmp/drop1.wav" "$tmp/drop2.wav" "$tmp/drop1.wav" "$tmp/drips.wav" reverb 50
sox -m "$tmp/fridge.wav" -v 0.8 "$tmp/drips.wav" "$tmp/kitchen.wav" trim 0 9
# storage: a small, stuffed room, muffled, and a fan with a rattle.
s stuffy synth 9 brownnoise lowpass 160 lowpass 160
s fan synth 9 whitenoise bandpass 1500 900 tremolo 17 70
sox -m "$tmp/stuffy.wav" -v 0.12 "$tmp/fan.wav" "$tmp/storage.wav"
for room in hall stage kitchen storage; do
  sox "$tmp/$room.wav" "$tmp/speaker.wav" sinc 140-5000 gain -n -24
  mv "$tmp/speaker.wav" "$tmp/$room.wav"
  loop "$room" 8
  ogg "$room" "rooms/$room.ogg" 1
done

# ---- someone close ----
# Steps: four heavy footfalls in a corridor, a heel and a scuff each.
s heel synth 0.13 brownnoise lowpass 260 lowpass 260 fade p 0 0.13 0.11
s scuff synth 0.07 pinknoise bandpass 1800 1200 fade p 0.01 0.07 0.05 vol 0.35
sox -m "$tmp/heel.wav" "$tmp/scuff.wav" "$tmp/step.wav" pad 0 0.37
sox "$tmp/step.wav" "$tmp/step.wav" "$tmp/step.wav" "$tmp/step.wav" "$tmp/steps.wav" reverb 45 gain -n -6
ogg steps cues/steps.ogg 1
# Scrape: metal dragged over concrete.
s grind synth 1.4 whitenoise bandpass 1700 900 tremolo 9 60 fade q 0.1 1.4 0.4
s drag synth 1.4 sawtooth 140-105 lowpass 700 fade q 0.1 1.4 0.4
sox -m "$tmp/grind.wav" -v 0.4 "$tmp/drag.wav" "$tmp/scrape.wav" reverb 40 gain -n -6
ogg scrape cues/scrape.ogg 1
# Thump: something heavy against the wall, twice.
s boomtone synth 0.3 sine 58-40 fade p 0 0.3 0.27
s boomnoise synth 0.3 brownnoise lowpass 180 fade p 0 0.3 0.27
sox -m "$tmp/boomtone.wav" -v 0.5 "$tmp/boomnoise.wav" "$tmp/boom.wav"
sox "$tmp/boom.wav" "$tmp/boom1.wav" pad 0 0.25
sox "$tmp/boom1.wav" "$tmp/boom.wav" "$tmp/thump.wav" reverb 55 gain -n -4
ogg thump cues/thump.ogg 1

# ---- the screams ----
# scream NAME SECONDS SYNTH...: the voice synthesised, then shaped the same way for every enemy.
scream() {
  local name="$1" len="$2"
  shift 2
  s "voice_$name" synth "$len" "$@"
}
# Bert: a low roar, two voices sliding down under grit.
scream Bert 1.7 sawtooth 190-85 square 270-120 brownnoise remix - tremolo 31 70 overdrive 30 lowpass 3500
# Garry: a metal shriek, high and ringing.
scream Garry 1.6 square 1500-700 sawtooth 2150-930 remix - tremolo 56 60 highpass 400 overdrive 20
# Ronald: an electric screech that stutters, over a hiss.
scream Ronald 1.6 sawtooth 760-290 whitenoise remix - tremolo 83 100 bandpass 1800 1500 overdrive 28
# Polly: a bird's squawk, torn.
scream Polly 1.5 square 1900-950 sine 2600-1300 remix - tremolo 43 90 bandpass 2400 1600 overdrive 22
# The presenter (every ghost's attack): two voices a semitone apart, hollow and wide.
scream Platypus 1.8 sine 440-205 sine 466-218 pinknoise remix - tremolo 6 60 overdrive 15 flanger 0 3 0 80 2
for name in Bert Garry Ronald Polly Platypus; do
  sox "$tmp/voice_$name.wav" "$tmp/scream_$name.wav" fade p 0.01 0 0.7 reverb 30 gain -n -1
  ogg "scream_$name" "Jumpscare/$name.ogg" 2
done

# ---- the night stopping and going on ----
s stop synth 0.45 sine 300-45 lowpass 900 fade p 0 0.45 0.3
ogg stop pause.ogg 1 gain -n -9
s go synth 0.3 sine 60-280 lowpass 900 fade p 0.05 0.3 0.15
ogg go resume.ogg 1 gain -n -12

# ---- six in the morning: three strikes 0.55 s apart, the last rung out by 1.9 s ----
s bellA synth 1.9 sine 392 fade p 0 1.9 1.8 vol 0.6
s bellB synth 1.9 sine 784 fade p 0 1.9 1.3 vol 0.25
s bellC synth 1.9 sine 1046 fade p 0 1.9 0.8 vol 0.12
sox -m "$tmp/bellA.wav" "$tmp/bellB.wav" "$tmp/bellC.wav" "$tmp/bell.wav"
sox "$tmp/bell.wav" "$tmp/strike.wav" trim 0 0.55
sox "$tmp/strike.wav" "$tmp/strike.wav" "$tmp/bell.wav" "$tmp/chime.wav" reverb 35 trim 0 1.9 fade p 0 1.9 0.6
ogg chime chime_6am.ogg 2 gain -n -3

# ---- the menu screens and the mini-games ----
s drone1 synth 15 sine 55
s drone2 synth 15 sine 82.4
s draught synth 15 brownnoise lowpass 320 tremolo 0.09 35
sox -m -v 0.3 "$tmp/drone1.wav" -v 0.3 "$tmp/drone2.wav" -v 0.6 "$tmp/draught.wav" "$tmp/menubed.wav" gain -n -26
loop menubed 14
ogg menubed menu/bed.ogg 1
# catch: a party through a wall, the bass and the crowd.
s bass1 synth 9 square 55 lowpass 180 tremolo 2 90
s bass2 synth 9 square 82 lowpass 180 tremolo 2 90
s crowd synth 9 pinknoise bandpass 500 400 tremolo 1.3 40
sox -m -v 0.4 "$tmp/bass1.wav" -v 0.25 "$tmp/bass2.wav" -v 0.5 "$tmp/crowd.wav" "$tmp/bed_catch.wav" gain -n -24
# puzzle: a quiet room and a clock.
s tick synth 0.02 sine 2800 fade p 0 0.02 0.015 vol 0.5
sox "$tmp/tick.wav" "$tmp/tick1.wav" pad 0 0.98
sox "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/tick1.wav" \
  "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/tick1.wav" "$tmp/ticks.wav"
s quiet synth 9 brownnoise lowpass 250 vol 0.4
sox -m "$tmp/quiet.wav" -v 0.6 "$tmp/ticks.wav" "$tmp/bed_puzzle.wav" gain -n -26
# bar: a murmur of talk and a glass now and then.
s murmur synth 9 pinknoise bandpass 550 350 tremolo 3.1 45 tremolo 0.7 30
s glass synth 0.4 sine 3100 fade p 0 0.4 0.38 vol 0.15 pad 2.3 6.3
sox -m "$tmp/murmur.wav" "$tmp/glass.wav" "$tmp/bed_bar.wav" gain -n -24
for bed in bed_catch bed_puzzle bed_bar; do
  loop "$bed" 8
  ogg "$bed" "minigames/$bed.ogg" 1
done

for f in office/room_tone office/creak_1 office/creak_2 office/creak_3 rooms/hall rooms/stage rooms/kitchen \
  rooms/storage cues/steps cues/scrape cues/thump Jumpscare/Bert Jumpscare/Garry Jumpscare/Ronald \
  Jumpscare/Polly Jumpscare/Platypus pause resume chime_6am menu/bed minigames/bed_catch \
  minigames/bed_puzzle minigames/bed_bar; do
  echo "wrote audio/$f.ogg ($(soxi -D "$out/$f.ogg") s, $(du -k "$out/$f.ogg" | cut -f1) KiB)"
done
