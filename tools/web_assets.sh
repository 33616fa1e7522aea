#!/usr/bin/env bash
# The web page's copy of the assets: the same files, but the English calls as Ogg (quality 2, as the
# other languages' calls are made by tools/gen_sounds.sh), which takes the first load from about
# 10 to about 5 MiB. A call is encoded again only when its WAV changed, and OUT.stamp is touched
# only when the copy's content changed, so the page's data is packed again only then.
#
#   tools/web_assets.sh assets build-web/assets
set -euo pipefail
src="$(cd "${1:?the assets folder}" && pwd)"
out="${2:?the output folder}"
calls="$out.calls-en"
mkdir -p "$calls"
for wav in "$src"/audio/calls/en/*.wav; do
  ogg="$calls/$(basename "${wav%.wav}").ogg"
  [ "$ogg" -nt "$wav" ] || sox "$wav" -C 2 "$ogg"
done
rm -rf "$out"
cp -a "$src" "$out"
rm -f "$out"/audio/calls/en/*.wav
cp -a "$calls"/*.ogg "$out/audio/calls/en/"
listing="$(cd "$out" && find . -type f -printf '%P %s %T@\n' | LC_ALL=C sort | sha256sum)"
[ -f "$out.stamp" ] && [ "$(cat "$out.stamp")" = "$listing" ] || echo "$listing" > "$out.stamp"
