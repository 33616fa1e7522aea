#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing need, when any is missing.
# That includes what tools/package.sh needs (file for dpkg-shlibdeps, help2man for the manual page, the
# DejaVu fonts the package uses instead of bundling them). With --ci also what CI's further steps
# need: git and clang-format for the format check, clang and its libFuzzer runtime for the fuzz targets, the
# checkers of the desktop entry and the AppStream metadata, lintian for the package, debootstrap for
# tools/fresh_root_check.sh, and what --web adds. With --web what the web build and its browser test
# need (tools/web).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libvorbis-dev libcurl4-openssl-dev libdeflate-dev
  xvfb xauth xdotool
  python3
  file help2man fonts-dejavu-core
)
web=0
if [ "${1:-}" = "--ci" ]; then
  packages+=(git clang clang-format libclang-rt-14-dev desktop-file-utils appstream lintian man-db debootstrap)
  web=1
fi
[ "${1:-}" = "--web" ] && web=1
if [ "$web" = 1 ]; then
  # The web build (tools/web): emscripten and the node it runs on, Debian's acorn for its optimiser,
  # the tools to fetch Debian's sources of SDL and FreeType, and chromium for the browser test.
  packages+=(emscripten node-acorn dpkg-dev chromium)
  # npm comes with Debian's nodejs package, or with a node installed some other way.
  command -v npm > /dev/null || packages+=(npm)
  # `apt-get source` needs a deb-src entry beside the archive's deb one.
  sources=/etc/apt/sources.list.d/brindlecote-src.sources
  if ! apt-get source --print-uris -qq libsdl2 > /dev/null 2>&1 && [ ! -f "$sources" ]; then
    echo "Adding Debian's source archive: $sources"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | "${sudo_cmd[@]}" tee "$sources" > /dev/null
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  fi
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
