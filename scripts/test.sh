#!/usr/bin/env bash
# Installs what is missing, builds the program three ways and runs every test:
#   build/          Debug (g++, warnings as errors: the "ci" preset): the program alone, and the
#                   Debian package made from it, with its checks and the end-to-end tests of the
#                   program started from it;
#   build-asan/     Debug (clang, warnings as errors) with AddressSanitizer,
#                   UndefinedBehaviorSanitizer and leak checking (the "sanitize" preset): every
#                   in-process test, every end-to-end test on private Xvfb displays against the
#                   sanitized program, and the fuzz targets (label fuzz), each replaying its
#                   corpus and fuzzing for a bounded time. Any sanitizer finding fails its test;
#   build-windows/  the Windows program (the "windows" preset), cross-built with mingw-w64: its
#                   in-process tests, the chat window's end-to-end tests and the installer's test,
#                   all under Wine in a prefix made once for the run.
# The builds run one after the other, since each keeps both processors busy: the plain build, then
# the Windows build, whose tests then start at once in the background (one at a time: they share
# one Wine server; they are the longest part of the run and most of their time is spent waiting
# for Wine), then the sanitized build beside them. The Linux tests then run three at a time (each
# end-to-end test has a display of its own, and most of their time is spent waiting for the
# program). To stay well within 20 minutes on two processors the
# in-process tests run once, in the sanitized build; HEHE_E2E_TWICE=1 builds everything in build/
# too and runs every test there as well. Tests labelled known_fault fail through a fault that is
# known and being mended (none at present); they are left out here and run with
# `ctest -L known_fault`. Exits non-zero when any other test fails. HEHE_BUILD_DIR,
# HEHE_ASAN_BUILD_DIR and HEHE_WINDOWS_BUILD_DIR override the build folders; HEHE_SKIP_SANITIZED=1
# leaves the sanitized build out (and runs every Linux test in build/ instead), HEHE_SKIP_WINDOWS=1
# the Windows build.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HEHE_BUILD_DIR:-$root/build}
asan_build=${HEHE_ASAN_BUILD_DIR:-$root/build-asan}
windows_build=${HEHE_WINDOWS_BUILD_DIR:-$root/build-windows}
sanitized=$([[ "${HEHE_SKIP_SANITIZED:-0}" != 1 ]] && echo 1 || echo 0)
windows=$([[ "${HEHE_SKIP_WINDOWS:-0}" != 1 ]] && echo 1 || echo 0)
# Every test in build/ as well, or only the package's.
everything_plain=$([[ "${HEHE_E2E_TWICE:-0}" == 1 || $sanitized == 0 ]] && echo 1 || echo 0)

"$root/scripts/install-deps.sh" test

elapsed() {
    local started=$1
    echo "$(($(date +%s) - started)) s"
}

status=0
all_started=$(date +%s)

started=$(date +%s)
(cd "$root" && cmake --preset ci -B "$build")
if [[ $everything_plain == 1 ]]; then
    cmake --build "$build" -j2
else
    cmake --build "$build" -j2 --target hehe-chat
fi
echo "test.sh: Debug build took $(elapsed "$started")"

if [[ $windows == 1 ]]; then
    started=$(date +%s)
    (cd "$root" && cmake --preset windows -B "$windows_build")
    cmake --build "$windows_build" -j2
    echo "test.sh: Windows build took $(elapsed "$started")"
fi

# The Windows tests, in the background beside the Linux tests; their report follows the Linux one.
windows_log=$windows_build/test-log.txt
windows_pid=
if [[ $windows == 1 ]]; then
    # One prefix per run, made by the first test that needs it and reused by the others.
    rm -rf "$windows_build/wine-prefix" "$windows_build/wine-prefix.lock"
    (
        started=$(date +%s)
        windows_status=0
        (cd "$windows_build" && ctest -L windows --output-on-failure) || windows_status=$?
        echo "test.sh: Windows tests under Wine took $(elapsed "$started")"
        exit "$windows_status"
    ) >"$windows_log" 2>&1 &
    windows_pid=$!
fi

if [[ $sanitized == 1 ]]; then
    started=$(date +%s)
    (cd "$root" && cmake --preset sanitize -B "$asan_build")
    # Niced, so that the Windows tests beside it, which wait on timings, keep their share.
    nice -n 10 cmake --build "$asan_build" -j2
    echo "test.sh: sanitized build took $(elapsed "$started")"
fi

started=$(date +%s)
if [[ $everything_plain == 1 ]]; then
    (cd "$build" && ctest -j3 -LE known_fault --output-on-failure) || status=$?
else
    # The package is made from this build; its checks and end-to-end tests run here.
    (cd "$build" && ctest -L package -LE known_fault --output-on-failure) || status=$?
fi
echo "test.sh: Debug tests took $(elapsed "$started")"

if [[ $sanitized == 1 ]]; then
    started=$(date +%s)
    # The package is made and checked from the plain build above.
    (cd "$asan_build" && ctest -j3 -LE "known_fault|package" --output-on-failure) || status=$?
    echo "test.sh: sanitized tests took $(elapsed "$started")"
fi

if [[ -n "$windows_pid" ]]; then
    windows_status=0
    wait "$windows_pid" || windows_status=$?
    cat "$windows_log"
    if ((windows_status != 0)); then
        status=$windows_status
    fi
    if [[ -d "$windows_build/tests/windows/e2e-artifacts" ]]; then
        echo "Windows end-to-end screenshots and logs: $windows_build/tests/windows/e2e-artifacts"
    fi
fi

for folder in "$build" "$asan_build"; do
    artifacts=$folder/tests/e2e/artifacts
    if [[ -d "$artifacts" ]]; then
        echo "end-to-end screenshots and logs: $artifacts"
        find "$artifacts" -name '*.png' | sort | sed 's/^/  /'
    fi
done
echo "test.sh: everything took $(elapsed "$all_started") (exit $status)"
exit "$status"
