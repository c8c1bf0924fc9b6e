#!/usr/bin/env bash
# Runs a Windows program under Wine in the test prefix: the emulator of the Windows build's tests
# (CMAKE_CROSSCOMPILING_EMULATOR) and of anything else that starts a Windows program here.
#
# WINEPREFIX defaults to a prefix beside the program (<build>/wine-prefix); it is made on first
# use by tests/e2e/wine_prefix.py, which also sets the fonts and settings the tests rely on, and
# reused afterwards. Wine's own chatter is silenced; the program's output passes through.
set -euo pipefail

program=$1
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ -z "${WINEPREFIX:-}" ]]; then
    build=$(cd "$(dirname "$program")" && pwd)
    while [[ "$build" != / && ! -f "$build/CMakeCache.txt" ]]; do
        build=$(dirname "$build")
    done
    [[ "$build" == / ]] && build=$(cd "$(dirname "$program")" && pwd)
    export WINEPREFIX=$build/wine-prefix
fi
python3 "$here/../tests/e2e/wine_prefix.py" ensure "$WINEPREFIX"
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$program" "$@"
