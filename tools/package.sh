#!/usr/bin/env bash
# Builds the game alone (no tests, no benchmarks; -O2 -g as Debian builds, stripped) into build-release/
# (or $BUILD_DIR), installs it into a temporary prefix, makes the Debian package with cpack, and
# checks both: the files in their places, the desktop entry and the AppStream metadata validated,
# no path of the source tree in the binary, and a keeper's night played from the unpacked package
# (dpkg -x into a temporary root) with nothing but what the package holds.
#
#   tools/package.sh        # → build-release/brindlecote_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
"$root/tools/deps.sh"
# -O2 -g as Debian builds its packages (the package is stripped): the same flags as tools/test's build,
# so on a machine that ran the suite the compiler cache holds every object already.
BUILD_DIR="$build" CMAKE_OPTIONS="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLECOTE_TESTS=OFF -DBRINDLECOTE_BENCH=OFF" \
  "$root/tools/build.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=com.brindlecote.game

fail() {
  echo "package check: $*" >&2
  exit 1
}

# check PREFIX: what an install under PREFIX must hold, and a night played from it.
check() {
  local prefix="$1" f size
  for f in bin/brindlecote share/brindlecote/strings/en.json share/brindlecote/fonts/DejaVuSans.ttf \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/doc/brindlecote/copyright \
    share/doc/brindlecote/LICENSE-DejaVu.txt; do
    [ -f "$prefix/$f" ] || fail "$prefix/$f is missing"
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not validate"
  elif [ "${CI:-}" = true ]; then
    fail "desktop-file-validate is missing (tools/deps.sh --ci)"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" ||
      { cat "$work/appstream.txt" >&2; fail "the AppStream metadata does not validate"; }
  elif [ "${CI:-}" = true ]; then
    fail "appstreamcli is missing (tools/deps.sh --ci)"
  fi
  if grep -qF "$root/assets" "$prefix/bin/brindlecote"; then fail "the binary names the source tree's assets"; fi
  "$prefix/bin/brindlecote" --version | grep -qx "brindlecote [0-9.]*" || fail "--version"
  # From another folder, with no variable to help: the game must find ../share/brindlecote itself,
  # and play the night exactly as the build tree's game does (assets' paths aside).
  night "$prefix/bin/brindlecote" "$prefix/share/brindlecote" "$work/installed.jsonl"
  if ! cmp -s "$work/reference.jsonl" "$work/installed.jsonl"; then
    diff "$work/reference.jsonl" "$work/installed.jsonl" | head -20 >&2
    fail "the night from $prefix differs from the build tree's"
  fi
  echo "package check: $prefix: files in place, entries valid, a night played to 6 AM"
}

# night GAME ASSETS TRACE: a keeper's night 1, its trace with the assets folder's path written ASSETS.
night() {
  rm -rf "$work/data"
  (cd / && env -u BRINDLECOTE_ASSETS "$1" --headless --scene Game --night 1 --difficulty Normal --seed 3 \
    --bot keeper --seconds 400 --data-dir "$work/data" --trace "$3.raw" 2>"$work/night.err") ||
    { cat "$work/night.err" >&2; fail "the night from $1 did not run"; }
  sed "s|$2|ASSETS|g" "$3.raw" >"$3"
  grep -q '"event":"win"' "$3" || fail "the keeper did not see 6 AM in the night from $1"
  tail -1 "$3" | grep -q '"event":"end","status":0' || fail "the night from $1 did not end normally"
}
night "$build/brindlecote" "$build/assets" "$work/reference.jsonl"
if grep -q '"level":"warning"' "$work/reference.jsonl"; then
  echo "package check: warnings of the night (the same from the build tree and the package):"
  grep '"level":"warning"' "$work/reference.jsonl" | sort -u | head -10
fi

cmake --install "$build" --prefix "$work/prefix" >/dev/null
check "$work/prefix"

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/brindlecote_*.deb | head -1)"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
dpkg -x "$deb" "$work/root"
check "$work/root/usr"
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB, $(dpkg-deb --contents "$deb" | grep -vc '/$') files"
