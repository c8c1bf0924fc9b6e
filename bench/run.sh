#!/bin/sh
# One command for every figure: a Release build with the benchmarks in build-bench/, then each
# benchmark program in turn, on the offscreen platform.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
jobs=$(nproc 2>/dev/null || echo 2)

(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
cmake --build "$build" -j "$jobs" >/dev/null

export QT_QPA_PLATFORM=offscreen
found=0
for program in "$build"/bench/*_bench; do
    [ -x "$program" ] || continue
    found=1
    echo "== $(basename "$program")"
    "$program"
    echo
done
if [ "$found" = 0 ]; then
    echo "no benchmark programs in $build/bench" >&2
    exit 1
fi
