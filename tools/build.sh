#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR), with warnings as errors. Arguments name the
# targets to build (default: all of them, tests and benchmarks included). $CMAKE_OPTIONS adds
# options to the first configure of a build folder (tools/test --sanitize uses it).
#
# A build folder that is not the sanitizers' is configured with Debian's compiler and linker flags
# (dpkg-buildflags: -g -O2, all the hardening, the checkout's path mapped away), the flags the package
# is built with: the suite tests the code the package ships, and tools/package.sh finds every object
# of its build already in the compiler cache.
#
# Compiles go through ccache when it is on PATH. Its cache lives outside the checkout ($CCACHE_DIR,
# else ccache's own ~/.cache/ccache), and paths under the checkout are hashed relative to it, so a
# second clone, CI on the same machine and every build folder of one clone share the compiled objects.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
# shellcheck disable=SC2206 # the options are words on purpose
options=(${CMAKE_OPTIONS:-})
if command -v ccache >/dev/null; then
  [[ " ${options[*]} " == *" -DCMAKE_CXX_COMPILER_LAUNCHER="* ]] ||
    options=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache "${options[@]}")
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
  # The build folder is not part of the hash (the debug info's folder may then name another clone's),
  # and the precompiled headers' defines and time macros are ours to keep stable.
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  if [[ " ${options[*]} " != *" -DBRINDLECOTE_SANITIZE=ON "* ]]; then
    # CMake reads the flags from the environment on the first configure; it has no CPPFLAGS of its
    # own, so those join CXXFLAGS. The build type adds only -DNDEBUG to them.
    CXXFLAGS="$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) \
$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
    LDFLAGS="$(cd "$root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
    export CXXFLAGS LDFLAGS
    options=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-DNDEBUG "${options[@]}")
  fi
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
