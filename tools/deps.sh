#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need, when any is missing.
# That includes what tools/package.sh needs (file for dpkg-shlibdeps, help2man for the manual page, the
# DejaVu fonts the package uses instead of bundling them). With --ci also what CI's further steps
# need: clang and its libFuzzer runtime for the fuzz targets, the checkers of the desktop entry and
# the AppStream metadata, lintian for the package, and debootstrap for tools/fresh_root_check.sh.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libcurl4-openssl-dev libpng-dev
  xvfb xauth xdotool
  python3
  file help2man fonts-dejavu-core
)
if [ "${1:-}" = "--ci" ]; then
  packages+=(clang libclang-rt-14-dev desktop-file-utils appstream lintian man-db debootstrap)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing packages and no sudo here: as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
