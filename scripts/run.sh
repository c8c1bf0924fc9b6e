#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it: on the user's display
# when one is reachable, otherwise on a private virtual display (Xvfb with openbox), where it
# saves a screenshot of the window to a path it prints and runs until Ctrl+C.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-release

"$root/scripts/install-deps.sh" run
# Release: what a user runs (the "release" preset).
(cd "$root" && cmake --preset release -B "$build" >/dev/null)
cmake --build "$build" --target hehe-chat -j2

if [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
    echo "starting hehe-chat on display $DISPLAY"
    exec "$build/hehe-chat"
fi

echo "no display reachable: starting hehe-chat on a private virtual display"
exec python3 "$root/tests/e2e/harness.py" serve \
    --binary "$build/hehe-chat" --screenshot "$root/artifacts/run-screenshot.png"
