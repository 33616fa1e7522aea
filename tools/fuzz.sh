#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp) with clang into the sanitizer build, build-sanitize/
# (or $BUILD_DIR), and runs each for a bounded time, $FUZZ_SECONDS (default 10), as many at once as
# there are cores. Ten seconds reach 94 to 100 % of the code edges twenty do (with half the inputs), so
# CI's run is a quick check; looking harder is a longer run (FUZZ_SECONDS=600 tools/fuzz.sh wav_fuzz). Targets of
# text formats start from the game's own files. A finding stops with the input that caused it (kept
# in the temporary folder named in the message, and printed in base64). Without clang++ it says so and
# does nothing; tools/deps.sh --ci installs it.
#
#   tools/fuzz.sh                 # every target
#   tools/fuzz.sh trace_fuzz      # only the ones named
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-sanitize}"
seconds="${FUZZ_SECONDS:-10}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: no clang++ here; skipping the fuzz targets (tools/deps.sh --ci installs it)"
  exit 0
fi
# The sanitizer build of tools/test --sanitize: its engine, already built there, is what is fuzzed.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^BRINDLECOTE_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
  echo "fuzz: $build was configured without the fuzz targets (before clang++ was installed?); remove it" >&2
  exit 1
fi
BUILD_DIR="$build" CMAKE_OPTIONS="$("$root/tools/sanitize/options.sh")" "$root/tools/build.sh" fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
work="$(mktemp -d -t brindlecote-fuzz-XXXXXX)"

# The game's own files a target starts from, when it reads one of their formats.
seeds() {
  case "$1" in
    camera_content_fuzz | minigame_content_fuzz) echo "$root/assets/data" ;;
    cutscene_fuzz) echo "$root/assets/cutscenes" ;;
    strings_fuzz) echo "$root/assets/strings" ;;
    replay_fuzz) echo "$root/tests/data/replay" ;;
  esac
}

run() {
  local target="$1" corpus="$work/$1" seed
  mkdir -p "$corpus" "$work/$target-findings"
  seed="$(seeds "$target")"
  if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$target-findings/" "$corpus" ${seed:+"$seed"} >"$work/$target.log" 2>&1; then
    echo "fuzz: $target: $(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/$target.log" | grep -o '[0-9]*$') inputs in ${seconds} s, no finding"
  else
    echo "fuzz: $target found a fault:"
    grep -v '^INFO\|^#' "$work/$target.log" | head -40
    for f in "$work/$target-findings"/*; do [ -f "$f" ] && echo "input ($f): $(base64 -w0 "$f")"; done
    return 1
  fi
}
export -f run seeds
export root build seconds work

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run "$@"' _ {} || status=1
if [ "$status" -eq 0 ]; then rm -rf "$work"; else echo "fuzz: findings kept in $work"; fi
exit "$status"
