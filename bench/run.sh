#!/bin/sh
# One command for every figure: a Release build with the benchmarks in build-bench/, then each
# benchmark program in turn on the offscreen platform, then the start-up side by side with the
# plain Qt program on a private virtual display (Xvfb with openbox). STARTUP_RUNS sets the number
# of alternating starts (15).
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

unset QT_QPA_PLATFORM
echo "== startup_bench.py"
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    python3 "$root/bench/startup_bench.py" --program "$build/hehe-chat" \
        --plain "$build/bench/plain_window" --runs "${STARTUP_RUNS:-15}" \
        --artifacts "$build/bench/startup-artifacts"
else
    echo "skipped: Xvfb and openbox are needed (scripts/install-deps.sh installs them)"
fi
