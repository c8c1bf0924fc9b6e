#!/usr/bin/env bash
# Fails when a source includes a folder to its left in chat -> services -> app -> platform, or
# when a Qt header is included outside platform/*.cpp and platform/detail/. The build keeps the
# same rule through each folder's include path; this check also names the offending lines.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
check() { # folder, forbidden include prefixes...
    local folder=$1
    shift
    for prefix in "$@"; do
        hits=$(grep -rn -E "^#\s*include\s+\"$prefix/" "$folder" --include='*.h' --include='*.cpp')
        if [ -n "$hits" ]; then
            echo "$folder/ must not include $prefix/:"
            echo "$hits"
            status=1
        fi
    done
}
check platform app services chat
check app services chat
check services chat
check chat platform
qt=$(grep -rn -E '^#\s*include\s+<Q' app services chat platform/*.h main.cpp)
if [ -n "$qt" ]; then
    echo "Qt headers outside platform/*.cpp:"
    echo "$qt"
    status=1
fi
[ $status -eq 0 ] && echo "layering ok"
exit $status
