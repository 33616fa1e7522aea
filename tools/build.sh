#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), with warnings as errors. Arguments name the
# targets to build (default: all of them, tests and benchmarks included). $CMAKE_OPTIONS adds
# options to the first configure of a build folder (tools/test --sanitize uses it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# shellcheck disable=SC2206 # the options are words on purpose
options=(${CMAKE_OPTIONS:-})
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLECOTE_WERROR=ON \
    "${options[@]}"
elif ! grep -q '^BRINDLECOTE_WERROR:BOOL=ON$' "$build/CMakeCache.txt"; then
  # A folder configured before the option existed, or by hand without it.
  cmake "$build" -DBRINDLECOTE_WERROR=ON
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
# CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs; otherwise one per core.
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
