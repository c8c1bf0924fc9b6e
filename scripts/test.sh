#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test: the in-process
# tests on Qt's offscreen platform and the end-to-end tests on private Xvfb displays with
# openbox. Exits non-zero when any test fails. HEHE_BUILD_DIR overrides the build folder.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${HEHE_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh" test
# Debug, so that assertions are on, and warnings are errors (the "ci" preset).
(cd "$root" && cmake --preset ci -B "$build")
cmake --build "$build" -j2

status=0
(cd "$build" && ctest --output-on-failure) || status=$?

artifacts=$build/tests/e2e/artifacts
if [[ -d "$artifacts" ]]; then
    echo "end-to-end screenshots and logs: $artifacts"
    find "$artifacts" -name '*.png' | sort | sed 's/^/  /'
fi
exit "$status"
