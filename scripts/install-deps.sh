#!/usr/bin/env bash
# Installs, with apt-get on Debian 12, what the machine lacks of one of two lists:
#   install-deps.sh run    building the program and running it (run.sh), also without a display
#   install-deps.sh test   all of that, plus the tests, the benchmarks and the .deb (test.sh)
# Quick when everything is there: it only asks dpkg.
set -euo pipefail

run_packages=(
    # Compiler and build.
    g++ cmake make
    # Qt 6 Widgets (the xcb platform plugin comes with it); Qt's CMake files look for OpenGL.
    qt6-base-dev libgl-dev
    # A CJK font, so the Chinese texts render; the toolkit's own texts (message-box buttons,
    # context menus) in Chinese.
    fonts-wqy-microhei qt6-translations-l10n
    # xdpyinfo tells run.sh whether a display is reachable; without one it starts a virtual
    # display (Xvfb) with a window manager, driven by a Python script.
    x11-utils xvfb openbox python3
    # The X11 client library: the window's own X11 events, the root window's size, and sizes
    # asked for where the toolkit would not ask.
    libxcb1-dev
)

test_packages=(
    "${run_packages[@]}"
    # Unit tests and benchmarks; the start-up benchmark also counts instructions under callgrind.
    libgtest-dev libbenchmark-dev valgrind
    # The tools the end-to-end tests type, click and read the clipboard with.
    xdotool xclip
    # Building the .deb (dpkg-shlibdeps finds its dependencies; CPack needs file) and checking
    # it and its launcher entry and metainfo.
    dpkg-dev file lintian desktop-file-utils appstream
    # The icon theme the package installs its icon into: no theme icon is found without the
    # theme's index, and the package's end-to-end test starts the program with it.
    hicolor-icon-theme
    # The accessibility tests: a private D-Bus session bus, the accessibility bus it starts, and
    # the AT-SPI client library for Python.
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    # The end-to-end tests of desktop settings: a font and colour scheme through the qt6ct
    # platform theme, and Chinese typed through fcitx5's pinyin on a private session bus.
    qt6ct fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt6 dbus
    # Those tests crop regions out of their screenshots to measure contrast and compare pixels.
    imagemagick
    # The Wayland tests: weston and mutter (headless, mutter on a private session bus) with
    # Xwayland, and the toolkit's Wayland platform.
    weston mutter xwayland qt6-wayland
    # KDE's compositor with its Breeze title bars (37 pixels high, taller than the layout's
    # frame): the test that the window grows until every control is whole. The test runs a copy
    # of kwin_wayland, whose file capability these containers refuse.
    kwin-wayland kwin-style-breeze
    # The screen-reader test: Orca, whose debug log tells what it speaks.
    orca
    # xrandr: a test takes the mode away from the virtual screen's output.
    x11-xserver-utils
    # The sanitized build and the fuzz targets (libFuzzer comes with clang's runtime libraries).
    clang-14 libclang-rt-14-dev
    # The Windows build: the mingw-w64 cross compiler in its posix flavour (std::thread), the
    # GoogleTest sources its tests are built from, Wine (64-bit) with its own fonts (the caption
    # buttons) to run the program and its tests, and NSIS for the installer.
    g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine nsis
)

case "${1:-}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${test_packages[@]}") ;;
*)
    echo "usage: install-deps.sh run|test" >&2
    exit 2
    ;;
esac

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
