#!/usr/bin/env bash
# Builds the game alone (no tests, no benchmarks) into build-release/ (or $BUILD_DIR) as Debian builds
# its packages, installs it into a temporary prefix, makes the Debian package with cpack, and checks
# both: the files in their places, the desktop entry and the AppStream metadata validated, no path of
# the source tree in the binary, lintian's verdict on the package, and a keeper's night played from
# the unpacked package (dpkg -x into a temporary root) with nothing but what the package and its
# dependencies hold.
#
#   tools/package.sh        # → build-release/brindlecote_<version>_<arch>.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
"$root/tools/deps.sh"
# Through tools/build.sh, which builds with Debian's flags (-O2, the hardening: stack protector,
# fortified functions, read-only relocations bound at start; the source tree's path mapped away) as it
# does the suite's build: the compiles are the suite's, found in the compiler cache, and only the
# options below (what is installed where) differ.
BUILD_DIR="$build" CMAKE_OPTIONS="-DBRINDLECOTE_TESTS=OFF -DBRINDLECOTE_BENCH=OFF -DCMAKE_INSTALL_BINDIR=games \
  -DBRINDLECOTE_SYSTEM_FONTS=ON" "$root/tools/build.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=com.brindlecote.game

fail() {
  echo "package check: $*" >&2
  exit 1
}

# The fonts come from fonts-dejavu-core, which the package depends on: a root the package is
# unpacked into gets them as that package would put them there.
add_fonts() {
  mkdir -p "$1/share/fonts/truetype/dejavu"
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$1/share/fonts/truetype/dejavu/"
}

# check PREFIX: what an install under PREFIX must hold, and a night played from it.
check() {
  local prefix="$1" f size validated=()
  for f in games/brindlecote share/brindlecote/strings/en.json share/brindlecote/fonts/DejaVuSans.ttf \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/doc/brindlecote/copyright \
    share/doc/brindlecote/changelog.gz share/man/man6/brindlecote.6.gz; do
    [ -f "$prefix/$f" ] || fail "$prefix/$f is missing"
  done
  for size in 16 22 24 32 48 64 128 256 512; do
    [ -f "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size}x${size} icon"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not validate"
    validated+=("desktop entry")
  elif [ "${CI:-}" = true ]; then
    fail "desktop-file-validate is missing (tools/deps.sh --ci)"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.txt" ||
      { cat "$work/appstream.txt" >&2; fail "the AppStream metadata does not validate"; }
    validated+=("metadata")
  elif [ "${CI:-}" = true ]; then
    fail "appstreamcli is missing (tools/deps.sh --ci)"
  fi
  if grep -qF "$root/assets" "$prefix/games/brindlecote"; then fail "the binary names the source tree's assets"; fi
  "$prefix/games/brindlecote" --version | grep -qx "brindlecote [0-9.]*" || fail "--version"
  # The manual page is made from --help: every option the program knows is in it.
  local option
  for option in $("$prefix/games/brindlecote" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    zcat "$prefix/share/man/man6/brindlecote.6.gz" | sed 's/\\-/-/g' | grep -qF -- "$option" ||
      fail "the manual page does not name $option"
  done
  # From another folder, with no variable to help: the game must find ../share/brindlecote itself,
  # and play the night exactly as the build tree's game does (assets' paths aside).
  night "$prefix/games/brindlecote" "$prefix/share/brindlecote" "$work/installed.jsonl"
  if ! cmp -s "$work/reference.jsonl" "$work/installed.jsonl"; then
    diff "$work/reference.jsonl" "$work/installed.jsonl" | head -20 >&2
    fail "the night from $prefix differs from the build tree's"
  fi
  local valid="not validated (desktop-file-validate and appstreamcli are missing)"
  [ ${#validated[@]} -eq 2 ] && valid="entries valid"
  [ ${#validated[@]} -eq 1 ] && valid="${validated[0]} valid, the other not validated"
  echo "package check: $prefix: files in place, $valid, a night played to 6 AM"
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
add_fonts "$work/prefix"
check "$work/prefix"

(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/brindlecote_*.deb | head -1)"
dpkg-deb --field "$deb" Package Version Architecture Depends Installed-Size
dpkg -x "$deb" "$work/root"
add_fonts "$work/root/usr"
check "$work/root/usr"

# lintian as a Debian maintainer runs it: every tag, pedantic ones too. Errors and warnings fail the
# package; the informational tags left are named in the README with the reason they stay.
if command -v lintian >/dev/null; then
  lintian -EvIL +pedantic --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    { cat "$work/lintian.txt" >&2; fail "lintian finds errors or warnings in $deb"; }
  tags="$(grep -E '^[EWIPX]: ' "$work/lintian.txt" || true)"
  echo "package check: lintian: no errors, no warnings${tags:+; other tags:}"
  [ -z "$tags" ] || printf '  %s\n' "$tags"
elif [ "${CI:-}" = true ]; then
  fail "lintian is missing (tools/deps.sh --ci)"
else
  echo "package check: lintian is not installed; the package was not checked by it"
fi
echo "package: $deb, $(du -k "$deb" | cut -f1) KiB, $(dpkg-deb --contents "$deb" | grep -vc '/$') files"
