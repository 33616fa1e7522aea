#!/usr/bin/env bash
# Proves that the README's set-up installs everything a fresh machine needs: makes a minimal Debian 12
# root with debootstrap, clones the committed state of this checkout's branch into it, and there, in a
# chroot,
#   1. runs tools/deps.sh as a user without sudo, which must say in one line what to run as root;
#   2. runs tools/deps.sh --ci as root;
#   3. runs CI's steps (.ci/run, which calls the README's commands), or the command given;
#   4. when that made the package, installs it with apt-get and opens its manual page.
# Nothing of this machine's own installs reaches the root. Needs root, debootstrap (tools/deps.sh --ci
# installs it), git and Debian's mirror.
#
#   tools/fresh_root_check.sh                       # .ci/run in the fresh root
#   tools/fresh_root_check.sh tools/test            # only the test suite
#   FRESH_ROOT=/var/tmp/fresh tools/fresh_root_check.sh   # keep the root there (reused if it exists)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "tools/fresh_root_check.sh makes a chroot: run it as root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "debootstrap is missing: as root, run: apt-get install debootstrap" >&2; exit 1; }
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
keep=1
target="${FRESH_ROOT:-}"
if [ -z "$target" ]; then
  target="$(mktemp -d /var/tmp/brindlecote-fresh-XXXXXX)"
  # mktemp makes the folder private; the root's / must be open to the user without sudo of step 1.
  chmod 755 "$target"
  keep=0
fi
mounted=()
cleanup() {
  local m
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  [ "$keep" -eq 1 ] || rm -rf --one-file-system "$target"
}
trap cleanup EXIT
if [ ! -x "$target/bin/bash" ]; then
  echo "== debootstrap (minbase) into $target"
  debootstrap --variant=minbase bookworm "$target" "$mirror" >"$target.debootstrap.log" 2>&1 ||
    { tail -20 "$target.debootstrap.log" >&2; exit 1; }
fi
for m in dev dev/pts proc sys; do
  mkdir -p "$target/$m"
  mount --bind "/$m" "$target/$m"
  mounted+=("$target/$m")
done
cp /etc/resolv.conf "$target/etc/resolv.conf"
# A network that re-signs TLS on its way out (a proxy) belongs to the machine, as its resolver does:
# the certificate node is told to trust here goes in too, or npm could reach no registry.
extra_ca=()
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -r "$NODE_EXTRA_CA_CERTS" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$target/etc/network-extra-ca.crt"
  extra_ca=(NODE_EXTRA_CA_CERTS=/etc/network-extra-ca.crt)
fi
rm -rf "$target/src"
git clone -q --branch "$(git -C "$repo" rev-parse --abbrev-ref HEAD)" "$repo" "$target/src"
run() { chroot "$target" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 CI=true ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} \
  "${extra_ca[@]}" "$@"; }

echo "== tools/deps.sh as a user without sudo"
status=0
out="$(chroot --userspec=65534:65534 "$target" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp \
  bash /src/tools/deps.sh 2>&1)" || status=$?
echo "$out"
if [ "$status" -eq 0 ] && [ -z "$out" ]; then
  echo "(a root reused with everything installed: nothing to say)"
elif [ "$status" -eq 0 ] || [ "$(printf '%s\n' "$out" | grep -c .)" -ne 1 ] || ! printf '%s' "$out" | grep -q "as root"; then
  echo "fresh root check: without sudo, deps.sh must fail with one line saying what to run as root" >&2
  exit 1
fi

echo "== tools/deps.sh --ci"
run bash -c 'cd /src && tools/deps.sh --ci'
if [ $# -eq 0 ]; then set -- bash .ci/run; fi
echo "== $*"
run bash -c 'cd /src && "$@"' _ "$@"
if ls "$target"/src/build-release/brindlecote_*.deb >/dev/null 2>&1; then
  echo "== the package installed with apt-get, and its manual page"
  run bash -c 'apt-get install -y -qq /src/build-release/brindlecote_*.deb >/dev/null &&
    /usr/games/brindlecote --version && MANWIDTH=80 man 6 brindlecote | head -5'
fi
echo "fresh root check: passed ($*)"
