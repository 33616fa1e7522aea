#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need, when any is missing.
# With --ci also what CI's further steps need: clang and its libFuzzer runtime for the fuzz targets,
# and the checkers of the desktop entry and the AppStream metadata for the package.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libcurl4-openssl-dev libpng-dev
  xvfb xauth xdotool
  python3
)
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang libclang-rt-14-dev desktop-file-utils appstream)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
