#!/bin/sh
# One command for every figure: a Release build with the benchmarks in build-bench/, then each
# benchmark program in turn on the offscreen platform, then the start-up side by side with the
# plain Qt program on a private virtual display (Xvfb with openbox). STARTUP_RUNS sets the number
# of alternating starts (15). Last, the Windows program beside the plain Win32 program under Wine,
# ending in one table side by side; `bench/run.sh --windows` runs that part alone (it builds only
# the Linux program, whose memory stands beside the Windows program's).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
jobs=$(nproc 2>/dev/null || echo 2)
windows_only=0
case "${1:-}" in
--windows) windows_only=1 ;;
"") ;;
*)
    echo "usage: bench/run.sh [--windows]" >&2
    exit 2
    ;;
esac

(cd "$root" && cmake --preset bench -B "$build" >/dev/null)
if [ "$windows_only" = 1 ]; then
    cmake --build "$build" -j "$jobs" --target hehe-chat >/dev/null
else
    cmake --build "$build" -j "$jobs" >/dev/null
fi

if [ "$windows_only" = 0 ]; then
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
    # The send on the in-memory backend, beside send_bench's Qt figures above.
    echo "== send_bench_memory"
    "$build/bench/send_bench_memory"
    echo

    unset QT_QPA_PLATFORM
    # The starts wait up to STARTUP_QUIET_WAIT seconds (600) for a load average under 1, and say loudly
    # when they had to run on a loaded machine.
    echo "== startup_bench.py"
    if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
        python3 "$root/bench/startup_bench.py" --program "$build/hehe-chat" \
            --plain "$build/bench/plain_window" --runs "${STARTUP_RUNS:-15}" \
            --quiet-wait "${STARTUP_QUIET_WAIT:-600}" \
            --artifacts "$build/bench/startup-artifacts"
    else
        echo "skipped: Xvfb and openbox are needed (scripts/install-deps.sh installs them)"
    fi

    # The start-up in instructions under callgrind, STARTUP_CALLGRIND_RUNS starts each (1): the
    # comparison that holds whatever else the machine runs.
    echo
    echo "== startup_callgrind.py"
    if command -v Xvfb >/dev/null && command -v openbox >/dev/null && command -v valgrind >/dev/null; then
        python3 "$root/bench/startup_callgrind.py" --program "$build/hehe-chat" \
            --plain "$build/bench/plain_window" --runs "${STARTUP_CALLGRIND_RUNS:-1}" \
            --artifacts "$build/bench/startup-callgrind-artifacts"
    else
        echo "skipped: Xvfb, openbox and valgrind are needed (scripts/install-deps.sh test installs them)"
    fi
fi

# The Windows program beside the plain Win32 program, both under Wine (build-windows/, the
# "windows" preset, a Release build).
echo
echo "== the Windows program (windows_side_by_side.py)"
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null \
    && command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    windows_build="$root/build-windows"
    (cd "$root" && cmake --preset windows -B "$windows_build" >/dev/null)
    cmake --build "$windows_build" -j "$jobs" \
        --target hehe-chat plain_window_win32 history_control_win32 send_bench_win32 >/dev/null
    # The start-up (STARTUP_RUNS starts each), a send at an empty history and at 10 MiB, memory
    # per character of a 10 MiB history beside the Linux program's, and two shakes (SHAKE_ROUNDS
    # rounds timed, 5, and SHAKE_COUNTED_ROUNDS rounds counted in the Wine server's trace, 3);
    # each part's own table, then one table side by side.
    python3 "$root/bench/windows_side_by_side.py" --program "$windows_build/hehe-chat.exe" \
        --plain "$windows_build/bench/windows/plain_window_win32.exe" \
        --send-bench "$windows_build/bench/windows/send_bench_win32.exe" \
        --linux "$build/hehe-chat" --starts "${STARTUP_RUNS:-15}" \
        --shakes "${SHAKE_ROUNDS:-5}" --counted-shakes "${SHAKE_COUNTED_ROUNDS:-3}" \
        --artifacts "$windows_build/bench/side-by-side-artifacts"
    # The history box's candidates, each case limited to HISTORY_CASE_LIMIT seconds (30).
    if [ "$windows_only" = 0 ]; then
        echo
        echo "== history_control_win32"
        xvfb-run --auto-servernum "$root/scripts/wine-run.sh" \
            "$windows_build/bench/windows/history_control_win32.exe" \
            --limit "${HISTORY_CASE_LIMIT:-30}"
    fi
else
    echo "skipped: mingw-w64, Wine, Xvfb and openbox are needed (scripts/install-deps.sh test)"
fi
