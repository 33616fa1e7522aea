#!/usr/bin/env bash
# Heap allocations per frame in a real window under Xvfb: the game's main thread, frame by frame
# (build/libframe_allocs.so preloaded; the first SKIP frames, 120 by default, left out), beside a bare
# SDL window on the same renderer that only clears and presents (SDL's and X11's own floor). With
# STACKS=1 it prints every call stack that allocated in the counted frames, busiest first.
#
#   bench/frame_allocs.sh FRAMES [GAME ARGUMENTS...]
#   bench/frame_allocs.sh 21600 --scene Game --night 1 --difficulty Normal --bot keeper --seed 7
#   STACKS=1 bench/frame_allocs.sh 3600 --scene MiniGame3 --bot barkeep --seed 3
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${1:?frames}"
shift
game="${GAME:-$root/build/brindlecote}"
hook="$root/build/libframe_allocs.so"
[ -f "$hook" ] || { echo "frame_allocs: no $hook (tools/build.sh frame_allocs bare_window)" >&2; exit 1; }
. "$root/bench/xvfb.sh"
work="$(mktemp -d)"
xvfb_pid=
trap '[ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true; rm -rf "$work"' EXIT
[ -n "${STACKS:-}" ] && export FRAME_ALLOCS_STACKS=1
start_xvfb
bare_renderer_args "$game" "$work/probe"

run() {  # $1: the report's file; the rest: the program and its arguments
    local file="$1"
    shift
    FRAME_ALLOCS_FILE="$file" LD_PRELOAD="$hook" "$@" > /dev/null 2>&1 || true
}
run "$work/bare" "$root/build/bare_window" "${bare_args[@]}" --frames "$frames"
run "$work/game" "$game" --data-dir "$work/data" --frames "$frames" "$@"
per() { awk '$1 == "per_frame" { print $2 }' "$1"; }
echo "heap allocations per frame of the main thread, frames ${FRAME_ALLOCS_SKIP:-120} to $frames:"
echo "  bare window (${bare_args[*]:-default renderer}): $(per "$work/bare")"
echo "  game ($*): $(per "$work/game")"
grep -v '^stack ' "$work/game" | sed 's/^/    /'
if [ -n "${STACKS:-}" ]; then
    python3 - "$work/game" "$game" << 'EOF'
import collections, subprocess, sys
stacks = []
game = sys.argv[2]
for line in open(sys.argv[1]):
    if line.startswith("stack "):
        parts = line.split()
        stacks.append((int(parts[1]), [p.rsplit("+", 1) for p in parts[2:]]))
wanted = collections.defaultdict(set)
for _, frames in stacks:
    for module, offset in frames:
        wanted[module].add(offset)
names = {}
for module, offsets in wanted.items():
    offsets = sorted(offsets)
    out = subprocess.run(["addr2line", "-f", "-C", "-e", module] + offsets, capture_output=True, text=True).stdout.split("\n")
    for i, offset in enumerate(offsets):
        fn, where = (out[2 * i], out[2 * i + 1]) if 2 * i + 1 < len(out) else ("?", "?")
        names[(module, offset)] = f"{fn if fn != '??' else module.rsplit('/', 1)[-1]}  {where.rsplit('/', 1)[-1]}"
# Grouped by the first function of the game's own code on the stack (the library's callers).
def own(module, offset):
    name = names[(module, offset)]
    return module == game and not name.startswith(("std::", "operator new", "__gnu_cxx", "void std::", "malloc", "calloc", "realloc"))
groups = collections.defaultdict(lambda: [0, None])
for count, frames in stacks:
    key = next((names[f[0], f[1]] for f in frames if own(f[0], f[1])), "(no frame of the game)")
    groups[key][0] += count
    if groups[key][1] is None or count > groups[key][1][0]:
        groups[key][1] = (count, frames)
for key, (count, (_, frames)) in sorted(groups.items(), key=lambda g: -g[1][0]):
    print(f"{count:8d}  {key}")
    for module, offset in frames[:16]:
        print("            " + names[(module, offset)])
EOF
fi
