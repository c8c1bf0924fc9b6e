#!/usr/bin/env python3
# End-to-end tests of the program as packaged: the binary unpacked from the .deb (see
# tests/package) started on a private display. Whether the desktop's data folders include the
# unpacked root is set per test in CMakeLists.txt (XDG_DATA_DIRS for the program alone), so one test sees the icon
# installed with the package and the other sees none.

import configparser
import os
import sys

from harness import WINDOW_TITLE, HarnessError, check, check_equal, run_tests, wait_for

# The sizes the package installs into the hicolor theme; the icon built into the program
# comes at 16 and 32 only, which tells the two apart.
INSTALLED_ICON_SIZES = {16, 24, 32, 48, 64, 128, 256}
DRAWN_ICON_SIZES = {16, 32}

BUBBLE_FILL = (90, 160, 220)
DOT_FILL = (255, 255, 255)


def window_icons(session):
    """The window's icon images from _NET_WM_ICON, as {size: rows of (a, r, g, b)}."""
    data = session.x.get_cardinals(session.window, "_NET_WM_ICON") or []
    icons = {}
    position = 0
    while position + 2 <= len(data):
        width, height = data[position], data[position + 1]
        pixels = data[position + 2 : position + 2 + width * height]
        check(len(pixels) == width * height, f"_NET_WM_ICON ends inside a {width}x{height} image")
        check_equal(width, height, "icon width and height")
        icons[width] = [
            [((p >> 24) & 255, (p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels[row * width : (row + 1) * width]]
            for row in range(height)
        ]
        position += 2 + width * height
    return icons


def check_bubble(icon, size):
    """The image is the program's speech bubble: opaque blue inside, white dots on its middle
    line, transparent in the corner beside the tail. Points are in the icon's 16-unit grid."""

    def pixel(x, y):
        return icon[int(y * size / 16)][int(x * size / 16)]

    def near(actual, expected, what):
        alpha, *colour = actual
        check(alpha > 200 and all(abs(a - e) <= 40 for a, e in zip(colour, expected)),
              f"{size}x{size} icon, {what}: expected about {expected}, got (a, r, g, b) {actual}")

    near(pixel(8, 9), BUBBLE_FILL, "bubble below the middle dot")
    near(pixel(4.5, 6), DOT_FILL, "left dot")
    near(pixel(11.5, 6), DOT_FILL, "right dot")
    check(pixel(14.5, 14.5)[0] < 30, f"{size}x{size} icon: corner beside the tail is not transparent")


def test_starts_with_the_installed_icon(session):
    check_equal(session.title(), WINDOW_TITLE, "title")
    share = os.path.join(os.path.dirname(session.binary), os.pardir, "share")
    entries = [name for name in os.listdir(os.path.join(share, "applications")) if name.endswith(".desktop")]
    check_equal(len(entries), 1, f"launcher entries in the package ({entries})")
    application_id = entries[0][: -len(".desktop")]

    # The window maps with the built-in sizes; the installed icon follows once it is on the screen.
    try:
        wait_for(lambda: INSTALLED_ICON_SIZES <= set(window_icons(session)), "the installed icon")
    except HarnessError:
        pass
    icons = window_icons(session)
    check(INSTALLED_ICON_SIZES <= set(icons),
          f"icon sizes {sorted(icons)} should include the installed ones {sorted(INSTALLED_ICON_SIZES)}")
    for size in (16, 48, 256):
        check_bubble(icons[size], size)
    for size in INSTALLED_ICON_SIZES:
        check(os.path.exists(os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", f"{application_id}.png")),
              f"the package has no {size}x{size} icon named after its launcher entry {application_id}")

    # A dock matches a window to its launcher entry by the entry's StartupWMClass on X11.
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(share, "applications", entries[0]), encoding="utf-8")
    wm_class = (session.x.get_text(session.window, "WM_CLASS") or "").split("\0")
    check(entry["Desktop Entry"]["StartupWMClass"] in wm_class,
          f"StartupWMClass {entry['Desktop Entry']['StartupWMClass']!r} is not in the window's WM_CLASS {wm_class}")
    session.screenshot("started-from-package")


def test_draws_its_own_icon_when_none_is_installed(session):
    check_equal(session.title(), WINDOW_TITLE, "title")
    icons = window_icons(session)
    check_equal(set(icons), DRAWN_ICON_SIZES, "icon sizes")
    for size in DRAWN_ICON_SIZES:
        check_bubble(icons[size], size)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
