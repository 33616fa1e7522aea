#!/usr/bin/env bash
# Builds the web build's libraries, SDL2, SDL2_image (its own PNG and SVG loaders), SDL2_ttf and
# FreeType, from Debian's source packages with emscripten, into a prefix cached outside the checkout
# and named by the packages' versions, the compiler's and this script's, and prints the prefix. A
# second run with nothing changed prints the cached prefix at once. emscripten's own "ports" would
# download SDL from the internet; these come from the same archive as everything else we build on.
#
#   tools/web_deps.sh           # e.g. ~/.cache/brindlecote-web/3f2a9c41d0e6
#
# BRINDLECOTE_WEB_CACHE overrides the cache's folder; WEB_JOBS the parallel jobs (default: nproc).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BRINDLECOTE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlecote-web}"
jobs="${WEB_JOBS:-$(nproc)}"
packages=(freetype libsdl2 libsdl2-image libsdl2-ttf)
# emscripten's optimiser is a node program that needs Debian's acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

mkdir -p "$cache"
versions=()
for p in "${packages[@]}"; do
  # The .dsc's name carries the version that `apt-get source` fetches.
  dsc="$(apt-get source --print-uris -qq "$p" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')"
  [ -n "$dsc" ] || { echo "web_deps: no source package $p (is the deb-src entry there? tools/deps.sh --web adds it)" >&2; exit 1; }
  versions+=("${dsc%.dsc}")
done
# The key covers the recipe up to the line that ends it; what follows that line is redone each run.
key="$( { printf '%s\n' "${versions[@]}"; emcc --version | head -1; sed '/^# End of the cached recipe/q' "$0"; } \
  | sha256sum | cut -c1-12)"
prefix="$cache/$key"

# One build at a time per cache: a second caller waits and then finds the prefix complete.
exec 9> "$cache/.lock"
flock 9
if [ ! -f "$prefix/.complete" ]; then
echo "web_deps: building ${versions[*]} into $prefix" >&2
work="$cache/$key.work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
apt-get source -qq "${packages[@]}" > source.log 2>&1 || { cat source.log >&2; exit 1; }

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
build() {  # $1: source folder, then its options
  local src="$1"
  shift
  echo "web_deps: $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$src/build-web" "${common[@]}" "$@" > "$src.configure.log" 2>&1 \
    || { tail -30 "$src.configure.log" >&2; exit 1; }
  cmake --build "$src/build-web" --parallel "$jobs" > "$src.build.log" 2>&1 \
    || { tail -30 "$src.build.log" >&2; exit 1; }
  cmake --install "$src/build-web" > /dev/null
}

# FreeType with none of its optional codecs: our fonts are plain TrueType.
build freetype-*/ -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build libsdl2-[0-9]*/ -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# SDL2_image's built-in loaders only (stb_image for PNG, nanosvg for SVG; miniz writes PNGs).
build libsdl2-image-*/ -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF \
  -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build libsdl2-ttf-*/ -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"

printf '%s\n' "${versions[@]}" > "$prefix/.complete"
cd "$cache" && rm -rf "$work"
fi
# End of the cached recipe.

# Ogg Vorbis (libogg, libvorbis with vorbisfile), the desktop's Ogg decoder, as a stage of its own
# into the same prefix: its stamp is named by its own versions and recipe (the text between this
# line and the stage's end), so adding or changing it leaves SDL and FreeType as they are built.
vorbis_packages=(libogg libvorbis)
vorbis_versions=()
for p in "${vorbis_packages[@]}"; do
  dsc="$(apt-get source --print-uris -qq "$p" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')"
  [ -n "$dsc" ] || { echo "web_deps: no source package $p (is the deb-src entry there? tools/deps.sh --web adds it)" >&2; exit 1; }
  vorbis_versions+=("${dsc%.dsc}")
done
vorbis_key="$( { printf '%s\n' "${vorbis_versions[@]}"; emcc --version | sed -n 1p;
  sed -n '/^# Ogg Vorbis (libogg/,/^# End of the Ogg Vorbis stage/p' "$0"; } | sha256sum | cut -c1-12)"
if [ ! -f "$prefix/.vorbis-$vorbis_key" ]; then
echo "web_deps: building ${vorbis_versions[*]} into $prefix" >&2
work="$prefix.vorbis.work"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
apt-get source -qq "${vorbis_packages[@]}" > source.log 2>&1 || { cat source.log >&2; exit 1; }
# The first stage's CMake options and build, again: that stage defines them only when it runs.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)
build() {  # $1: source folder, then its options
  local src="$1"
  shift
  echo "web_deps: $(basename "$src")" >&2
  emcmake cmake -S "$src" -B "$src/build-web" "${common[@]}" "$@" > "$src.configure.log" 2>&1 \
    || { tail -30 "$src.configure.log" >&2; exit 1; }
  cmake --build "$src/build-web" --parallel "$jobs" > "$src.build.log" 2>&1 \
    || { tail -30 "$src.build.log" >&2; exit 1; }
  cmake --install "$src/build-web" > /dev/null
}
# libogg's CMake measures its integer types by running test programs, which a cross build cannot:
# WebAssembly's sizes are given instead (check_type_size keeps what it finds in the cache).
sizes=()
for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
build libogg-*/ -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF "${sizes[@]}"
build libvorbis-*/ -DBUILD_TESTING=OFF -DOgg_DIR="$prefix/lib/cmake/Ogg"
rm -f "$prefix"/.vorbis-*
printf '%s\n' "${vorbis_versions[@]}" > "$prefix/.vorbis-$vorbis_key"
cd "$cache" && rm -rf "$work"
fi
# End of the Ogg Vorbis stage.

# The header-only libraries come from the host's Debian packages as they are.
mkdir -p "$prefix/include"
for h in nlohmann fmt CLI stb; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
# This emscripten's libc++ has C++20's coroutine support only as <experimental/coroutine>: the same
# header, moved into namespace std, is the <coroutine> that our routines include.
sed -e 's/_LIBCPP_BEGIN_NAMESPACE_EXPERIMENTAL_COROUTINES/_LIBCPP_BEGIN_NAMESPACE_STD/' \
    -e 's/_LIBCPP_END_NAMESPACE_EXPERIMENTAL_COROUTINES/_LIBCPP_END_NAMESPACE_STD/' \
    -e 's/_LIBCPP_EXPERIMENTAL_COROUTINE$/BRINDLECOTE_WEB_COROUTINE/' -e 's/_VSTD_CORO::/std::/g' \
    "$(em-config CACHE)/sysroot/include/c++/v1/experimental/coroutine" > "$prefix/include/coroutine.new"
# Replaced only when it changed: a new file's time would make every build compile everything again.
if cmp -s "$prefix/include/coroutine.new" "$prefix/include/coroutine"; then
  rm "$prefix/include/coroutine.new"
else
  mv "$prefix/include/coroutine.new" "$prefix/include/coroutine"
fi
echo "$prefix"
