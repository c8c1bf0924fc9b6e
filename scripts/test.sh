#!/usr/bin/env bash
# Installs what is missing, builds everything twice and runs every test:
#   build/       Debug (g++, warnings as errors: the "ci" preset): the in-process tests on Qt's
#                offscreen platform, and the Debian package with its checks and the end-to-end
#                tests of the program started from it;
#   build-asan/  Debug (clang) with AddressSanitizer, UndefinedBehaviorSanitizer and leak
#                checking (the "sanitize" preset): the in-process tests again, the end-to-end
#                tests on private Xvfb displays with openbox against the sanitized program, and
#                the fuzz targets (label fuzz), each replaying its corpus and fuzzing for a
#                bounded time. Any sanitizer finding fails its test.
# The end-to-end tests run once, against the sanitized program, to keep the whole command well
# within 20 minutes on two cores; HEHE_E2E_TWICE=1 runs them against the plain Debug program as
# well. Tests labelled known_fault fail through a fault that is known and being mended (none at
# present); they are left out here and run with `ctest -L known_fault`. Exits non-zero when any
# other test fails. HEHE_BUILD_DIR and HEHE_ASAN_BUILD_DIR override the build folders;
# HEHE_SKIP_SANITIZED=1 runs the first half only, end-to-end tests included.
# Then the Windows program (build-windows/, the "windows" preset): cross-built with mingw-w64,
# with its in-process tests, the chat window's end-to-end tests and the installer's test, all
# under Wine in a prefix made once for the run (HEHE_WINDOWS_BUILD_DIR overrides the folder,
# HEHE_SKIP_WINDOWS=1 leaves the stage out).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HEHE_BUILD_DIR:-$root/build}
asan_build=${HEHE_ASAN_BUILD_DIR:-$root/build-asan}
windows_build=${HEHE_WINDOWS_BUILD_DIR:-$root/build-windows}

"$root/scripts/install-deps.sh" test

elapsed() {
    local started=$1
    echo "$(($(date +%s) - started)) s"
}

status=0

started=$(date +%s)
(cd "$root" && cmake --preset ci -B "$build")
cmake --build "$build" -j2
echo "test.sh: Debug build took $(elapsed "$started")"
started=$(date +%s)
skipped=known_fault
if [[ "${HEHE_E2E_TWICE:-0}" != 1 && "${HEHE_SKIP_SANITIZED:-0}" != 1 ]]; then
    # The package's own end-to-end tests stay in: the package is built from this build.
    (cd "$build" && ctest -LE known_fault -L package --output-on-failure) || status=$?
    skipped="known_fault|e2e|package"
fi
(cd "$build" && ctest -LE "$skipped" --output-on-failure) || status=$?
echo "test.sh: Debug suite took $(elapsed "$started")"

if [[ "${HEHE_SKIP_SANITIZED:-0}" != 1 ]]; then
    started=$(date +%s)
    (cd "$root" && cmake --preset sanitize -B "$asan_build")
    cmake --build "$asan_build" -j2
    echo "test.sh: sanitized build took $(elapsed "$started")"
    started=$(date +%s)
    # The end-to-end tests run one at a time (RUN_SERIAL); the rest, fuzzing included, two at a
    # time. The package is built and checked from the plain build above.
    (cd "$asan_build" && ctest -j2 -LE "known_fault|package" --output-on-failure) || status=$?
    echo "test.sh: sanitized suite took $(elapsed "$started")"
fi

if [[ "${HEHE_SKIP_WINDOWS:-0}" != 1 ]]; then
    started=$(date +%s)
    (cd "$root" && cmake --preset windows -B "$windows_build")
    cmake --build "$windows_build" -j2
    echo "test.sh: Windows build took $(elapsed "$started")"
    # One prefix per run, made by the first test that needs it and reused by the others.
    rm -rf "$windows_build/wine-prefix" "$windows_build/wine-prefix.lock"
    (cd "$windows_build" && ctest -j2 -L windows --output-on-failure) || status=$?
    echo "test.sh: Windows stage (build and tests under Wine) took $(elapsed "$started")"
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
exit "$status"
