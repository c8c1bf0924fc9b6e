#!/usr/bin/env bash
# Installs, with apt-get on Debian 12, whatever the build, the program and its tests need and
# the machine lacks. Quick when everything is there: it only asks dpkg.
set -euo pipefail

packages=(
    # Compiler and build.
    g++ cmake make
    # Qt 6 Widgets (the xcb platform plugin comes with it); Qt's CMake files look for OpenGL.
    qt6-base-dev libgl-dev
    # Unit tests and benchmarks.
    libgtest-dev libbenchmark-dev
    # The sanitized build and the fuzz targets (libFuzzer comes with clang's runtime libraries).
    clang-14 libclang-rt-14-dev
    # A CJK font, so the Chinese texts render.
    fonts-wqy-microhei
    # The virtual display, its window manager and the tools the end-to-end tests drive it with.
    xvfb openbox xdotool xclip x11-utils xauth imagemagick
    # The end-to-end harness and the run script's private display are written in Python.
    python3
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    if command -v sudo >/dev/null; then
        sudo=(sudo)
    else
        echo "install-deps: missing packages (${missing[*]}) and not root; run as root" >&2
        exit 1
    fi
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
