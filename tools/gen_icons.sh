#!/usr/bin/env bash
# Renders the application icon (assets/images/Icon/brindlecote.svg) to PNGs at the sizes desktops
# look for, into dist/linux/icons/NxN.png; cmake --install puts them in the hicolor theme. The
# results are committed; building and installing need no rsvg-convert.
#
# Needs: rsvg-convert (apt-get install librsvg2-bin).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
svg="$root/assets/images/Icon/brindlecote.svg"
out="$root/dist/linux/icons"
mkdir -p "$out"
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$out/${size}x${size}.png"
done
ls -l "$out" | sed 1d
