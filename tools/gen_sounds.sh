#!/usr/bin/env bash
# Generates the game's sounds under assets/audio/: synthesised effects (sox) and the recorded calls
# of nights 1 to 7 (espeak-ng, from the texts in tools/calls/<language>/<night>.txt, then made to
# sound like an old answering machine). The results are committed; building and playing need neither
# tool. The music box's lullaby has its own script, tools/gen_music_box.sh; the sound beds, the
# screams, the cues and the chime theirs, tools/gen_bed_sounds.sh.
#
#   tools/gen_sounds.sh            # everything
#   tools/gen_sounds.sh effects    # only the effects
#   tools/gen_sounds.sh calls      # only the calls
#   tools/gen_sounds.sh calls de fr # only the calls of these languages
#
# Needs: sox (with Ogg Vorbis), espeak-ng: apt-get install sox libsox-fmt-base espeak-ng.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/audio"
what="${1:-all}"
shift || true
languages=("$@")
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

effects() {
  # Ambient hum, a 20 s loop: mains hum with its harmonics over a low rumble. The first second is
  # cross-faded with the second after the end, so the loop has no seam.
  s hum60 synth 21 sine 60 vol 0.22
  s hum120 synth 21 sine 120 vol 0.10
  s hum180 synth 21 sine 180 vol 0.05 tremolo 0.25 60
  s rumble synth 21 brownnoise vol 0.5 lowpass 300 lowpass 300
  sox -m "$tmp/hum60.wav" "$tmp/hum120.wav" "$tmp/hum180.wav" "$tmp/rumble.wav" "$tmp/hum21.wav"
  sox "$tmp/hum21.wav" "$tmp/body.wav" trim 0 20 fade t 1 0
  sox "$tmp/hum21.wav" "$tmp/tail.wav" trim 20 1 fade t 0 1 1 pad 0 19
  sox -m -v 1 "$tmp/body.wav" -v 1 "$tmp/tail.wav" -C 2 "$out/ambient_hum.ogg" gain -n -9

  # The closet door: a short creak, then the door meeting its frame.
  s creak synth 0.55 sawtooth 170-120 tremolo 28 70 bandpass 900 500 fade t 0.05 0.55 0.15 vol 0.6
  s thud synth 0.3 brownnoise lowpass 160 lowpass 160 fade p 0 0.3 0.26 gain -n -2 pad 0.45
  sox -m "$tmp/creak.wav" "$tmp/thud.wav" "$out/closet.wav" gain -n -3

  # The closet torn open: a fast high creak, a slam and rattling.
  s creak2 synth 0.25 sawtooth 320-180 tremolo 45 80 bandpass 1200 700 fade t 0.01 0.25 0.05 vol 0.8
  s slam synth 0.5 brownnoise lowpass 300 overdrive 20 fade p 0 0.5 0.45 gain -n -1 pad 0.2
  s rattle synth 0.7 whitenoise bandpass 3000 1500 tremolo 18 100 fade p 0 0.7 0.6 vol 0.3 pad 0.3
  sox -m "$tmp/creak2.wav" "$tmp/slam.wav" "$tmp/rattle.wav" "$out/closet_force.wav" gain -n -1

  # The alarm: an old electric bell, 1.6 s of ringing and 0.4 s of quiet; it loops while it rings.
  s bell1 synth 1.6 square 930 vol 0.35
  s bell2 synth 1.6 sine 1860 vol 0.25
  sox -m "$tmp/bell1.wav" "$tmp/bell2.wav" "$tmp/bell.wav" tremolo 24 95 lowpass 4000 fade t 0.01 1.6 0.05 pad 0 0.4
  sox "$tmp/bell.wav" -C 3 "$out/alarm.ogg" gain -n -4

  # The call button: two short beeps.
  s beep synth 0.12 sine 1050 fade t 0.005 0.12 0.01 pad 0 0.08
  sox "$tmp/beep.wav" "$tmp/beep.wav" "$out/call_beep.wav" gain -n -6

  # A user-interface click.
  s tick synth 0.035 sine 2300 fade p 0 0.035 0.03 vol 0.8
  s snap synth 0.01 whitenoise vol 0.4 highpass 3000 pad 0 0.025
  sox -m "$tmp/tick.wav" "$tmp/snap.wav" "$out/click.wav" gain -n -6

  # Switching cameras: a burst of static.
  s static synth 0.3 whitenoise bandpass 2500 1800 tremolo 60 50 fade p 0.01 0.3 0.2
  sox "$tmp/static.wav" "$out/camera_switch.wav" gain -n -8

  # The monitor's switch: a relay's clack, heard before the static.
  s clack synth 0.05 square 180 fade p 0 0.05 0.045 vol 0.6
  s clackHi synth 0.02 whitenoise highpass 2000 vol 0.5 pad 0 0.03
  sox -m "$tmp/clack.wav" "$tmp/clackHi.wav" "$out/monitor_switch.wav" gain -n -6

  # Winding the music box: the teeth of a ratchet, a loop of 0.49 s played while the button is held.
  s tooth synth 0.02 square 1400 fade p 0 0.02 0.018 vol 0.5 pad 0 0.05
  sox "$tmp/tooth.wav" "$tmp/tooth.wav" "$tmp/tooth.wav" "$tmp/tooth.wav" "$tmp/tooth.wav" "$tmp/tooth.wav" \
    "$tmp/tooth.wav" "$out/wind.wav" lowpass 5000 gain -n -10

  # Breathing through the mask: two slow breaths.
  s breath synth 1.2 brownnoise bandpass 700 500 fade q 0.5 1.2 0.6 pad 0 0.3
  sox "$tmp/breath.wav" "$tmp/breath.wav" "$out/mask.wav" gain -n -6
}

calls() {
  local lang voice
  for dir in "$root"/tools/calls/*/; do
    lang="$(basename "$dir")"
    if [ "${#languages[@]}" -gt 0 ] && [[ ! " ${languages[*]} " =~ " $lang " ]]; then continue; fi
    # Ogg, a fifth of the size of WAV: the calls are most of the game's sound.
    case "$lang" in
      en) voice="en-gb+m3" ;;
      *) voice="$lang+m3" ;;
    esac
    mkdir -p "$out/calls/$lang"
    for text in "$dir"*.txt; do
      local night
      night="$(basename "$text" .txt)"
      espeak-ng -v "$voice" -s 145 -p 38 -g 4 -w "$tmp/voice.wav" -f "$text"
      # An answering machine: phone band, a little grit and hiss, a click before and after.
      sox "$tmp/voice.wav" -r 11025 -c 1 "$tmp/line.wav" sinc 300-3400 overdrive 6 gain -n -4 pad 0.4 0.4
      local len
      len="$(soxi -D "$tmp/line.wav")"
      sox -n -r 11025 -c 1 "$tmp/hiss.wav" synth "$len" pinknoise vol 0.015 sinc 300-3400
      sox -n -r 11025 -c 1 "$tmp/click.wav" synth 0.02 whitenoise fade p 0 0.02 0.015 vol 0.3
      sox -m "$tmp/line.wav" "$tmp/hiss.wav" "$tmp/mixed.wav"
      sox "$tmp/click.wav" "$tmp/mixed.wav" "$tmp/click.wav" -C 2 "$out/calls/$lang/$night.ogg" gain -n -2
      echo "wrote calls/$lang/$night.ogg ($(soxi -D "$out/calls/$lang/$night.ogg") s)"
    done
  done
}

case "$what" in
  all) effects; calls ;;
  effects) effects ;;
  calls) calls ;;
  *) echo "usage: $0 [all|effects|calls]" >&2; exit 2 ;;
esac
ls -l "$out" | sed 1d
