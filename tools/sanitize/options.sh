#!/usr/bin/env bash
# The CMake options of the sanitizer build (build-sanitize/), for tools/test --sanitize and
# tools/fuzz.sh alike: one build serves the suite under the sanitizers and the fuzz targets. With
# clang++ on PATH it is a clang build that also carries libFuzzer's coverage; without, a GCC build of
# the suite alone (and tools/fuzz.sh says it has nothing to do).
options="-DBRINDLECOTE_SANITIZE=ON -DBRINDLECOTE_BENCH=OFF"
if command -v clang++ >/dev/null; then
  options+=" -DCMAKE_CXX_COMPILER=clang++ -DBRINDLECOTE_FUZZ=ON"
fi
echo "$options"
