#!/usr/bin/env bash
# Fails when a source includes a folder to its left in chat -> services -> app -> platform, when
# anything but a backend includes a backend's folder, or when a Qt, xcb or X11 header is included
# outside the Qt backend (platform/qt/). The build keeps the same rules through each folder's
# include path and the backend's private links; this check also names the offending lines.
set -u
root=${1:-.}
cd "$root" || exit 2
status=0
report() { # message, hits
    if [ -n "$2" ]; then
        echo "$1"
        echo "$2"
        status=1
    fi
}
check() { # folder, forbidden include prefixes...
    local folder=$1
    shift
    for prefix in "$@"; do
        report "$folder/ must not include $prefix/:" \
            "$(grep -rn -E "^#\s*include\s+\"$prefix/" "$folder" --include='*.h' --include='*.cpp')"
    done
}
check platform app services chat
check app services chat platform/qt
check services chat platform/qt
check chat platform
check main.cpp platform/qt
# The interface and what is portable beside it know no backend.
report "the platform interface must not include a backend:" \
    "$(grep -n -E '^#\s*include\s+"platform/qt/' platform/*.h platform/*.cpp platform/detail/*)"
report "Qt, xcb or X11 headers outside platform/qt/:" \
    "$(grep -rn -E '^#\s*include\s+<(Q|xcb/|X11/)' app services chat main.cpp platform/*.h platform/*.cpp platform/detail)"
# The same for the Win32 backend: only platform/win32/ includes the system's headers, and no
# layer above it or portable file beside the interface includes the backend.
check app platform/win32
check services platform/win32
check main.cpp platform/win32
check main_windows.cpp platform/qt platform/win32
report "the platform interface must not include the Win32 backend:" \
    "$(grep -n -E '^#\s*include\s+"platform/win32/' platform/*.h platform/*.cpp platform/detail/*)"
report "Windows headers outside platform/win32/:" \
    "$(grep -rn -i -E '^#\s*include\s+<(windows|windowsx|commctrl|oleacc|objbase)\.h>' app services chat main.cpp main_windows.cpp platform/*.h platform/*.cpp platform/detail platform/qt)"
[ $status -eq 0 ] && echo "layering ok"
exit $status
