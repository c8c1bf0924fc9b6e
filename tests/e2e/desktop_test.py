#!/usr/bin/env python3
# End-to-end tests of the window under the user's desktop settings: a large desktop font, a
# dark colour scheme (both through the qt6ct platform theme), the display's scale factor,
# Chinese typed through a real input method (fcitx5 with its pinyin engine), and a machine with no
# font for Chinese. Each test_<name>
# is one ctest test (tests/e2e/CMakeLists.txt). Pixels are read from the screenshots, which
# stay with the other artifacts for a person to look at.

import os
import subprocess
import sys
import time

from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    WINDOW_OUTER_SIZE,
    check,
    check_equal,
    run_tests,
    timestamps_between,
    wait_for,
)

NICKNAME = "禾禾："
NO_INPUT_TITLE = "信息："

# Places in the window's client area (x, y, width, height), in the window's own pixels.
HINT = (107, 231, 109, 24)
CLEAR_BUTTON_FACE = (14, 231, 82, 22)
INPUT_BOX_INSIDE = (12, 268, 340, 40)
# Everything above the input box, whose caret blinks.
ABOVE_INPUT_BOX = (0, 0, 362, 262)

# Straight stretches of frame lines that nothing lies on, clear of rounded corners: (what,
# orientation, the line's row or column, first, last). The group box's top edge lies under the
# history box, and the Clear and Shake buttons sit on its bottom edge, by design.
FRAME_LINES = [
    ("group box, bottom edge under the hint", "horizontal", 255, 100, 219),
    ("group box, bottom edge between Shake and Send", "horizontal", 255, 270, 285),
    ("group box, bottom edge right of Send", "horizontal", 255, 338, 355),
    ("group box, right edge", "vertical", 361, 228, 250),
    ("history box, left edge", "vertical", 8, 12, 218),
    ("input box, top edge", "horizontal", 264, 12, 356),
    ("input box, bottom edge", "horizontal", 311, 12, 356),
]

# The least contrast between a text and its background (the usual figure for normal text).
MINIMUM_CONTRAST = 4.5

QT6CT_COLOURS = "/usr/share/qt6ct/colors"

# -- pixels -------------------------------------------------------------------------------------


def read_pixels(path, rect):
    """Rows of (r, g, b) of a rectangle (x, y, width, height) of a screenshot."""
    x, y, width, height = rect
    data = subprocess.run(
        ["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"],
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=30,
    ).stdout
    # A binary PPM: "P6", width, height and the largest value, each followed by one blank.
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
        position += 1
    check(fields[0] == b"P6", f"convert wrote no binary PPM: {fields!r}")
    columns, rows = int(fields[1]), int(fields[2])
    body = data[position:]
    return [[tuple(body[(r * columns + c) * 3:(r * columns + c) * 3 + 3]) for c in range(columns)] for r in range(rows)]


def luminance(colour):
    def linear(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4

    red, green, blue = (linear(v) for v in colour)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(first, second):
    lighter, darker = sorted((luminance(first), luminance(second)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def text_and_background(pixels, least_count=4):
    """(background, text colour, contrast) of a region holding text: the background is its
    most common colour, the text the colour furthest from it in contrast among those that
    cover at least a few pixels (the cores of the strokes, past their smoothed edges)."""
    counts = {}
    for row in pixels:
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    background = max(counts, key=counts.get)
    candidates = [c for c, n in counts.items() if n >= least_count and c != background]
    check(candidates, f"no text in the region (only {background})")
    text = max(candidates, key=lambda c: contrast(c, background))
    return background, text, contrast(text, background)


def scaled(rect, origin, factor):
    x, y, width, height = rect
    left, top = origin[0] + int(x * factor), origin[1] + int(y * factor)
    return (left, top, int((x + width) * factor) - (left - origin[0]), int((y + height) * factor) - (top - origin[1]))


def client_origin(session, window=None):
    return session.x.translate(window or session.window)


def check_contrast(path, origin, rect, what, factor=1.0):
    background, text, ratio = text_and_background(read_pixels(path, scaled(rect, origin, factor)))
    print(f"contrast of {what}: {ratio:.2f} : 1 (text {text} on {background})", flush=True)
    check(ratio >= MINIMUM_CONTRAST,
          f"{what}: contrast {ratio:.2f} : 1 is below {MINIMUM_CONTRAST} : 1 (text {text} on {background})")
    return background


# -- desktop settings ---------------------------------------------------------------------------


def qt6ct_settings(session, font_points=None, colour_scheme=None):
    """Makes the next program start under the qt6ct platform theme with these settings."""
    lines = ["[Appearance]", "style=Fusion"]
    if colour_scheme:
        lines += ["custom_palette=true", f"color_scheme_path={QT6CT_COLOURS}/{colour_scheme}.conf"]
    if font_points:
        lines += [
            "[Fonts]",
            f'general="Sans Serif,{font_points},-1,5,50,0,0,0,0,0"',
            f'fixed="Monospace,{font_points},-1,5,50,0,0,0,0,0"',
        ]
    folder = os.path.join(session.config_home, "qt6ct")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "qt6ct.conf"), "w") as handle:
        handle.write("\n".join(lines) + "\n")
    session.extra_env["QT_QPA_PLATFORMTHEME"] = "qt6ct"


def close_program(session):
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc")


def show_no_input_box(session):
    """Enter in the empty input box: the message box that asks for input. Returns it."""
    session.key("Return")
    return session.wait_window_titled(NO_INPUT_TITLE)


# -- tests --------------------------------------------------------------------------------------


def test_desktop_font_and_colours_leave_the_window_as_at_default_settings(session):
    # The window's controls have fixed pixel sizes, so it keeps its fixed-size dialog font under
    # any desktop font, and with the skin on it keeps the skin's colours under any colour
    # scheme: pixel for pixel the window of the default settings. Message boxes lay themselves
    # out, and take the desktop's font.
    box = show_no_input_box(session)
    default_box_width = session.frame_rect(box)[2]
    session.key("Return")
    session.wait_window_gone(box)
    session.type_text("hello")
    reference = session.screenshot("default")
    expected = read_pixels(reference, scaled(ABOVE_INPUT_BOX, client_origin(session), 1))
    close_program(session)

    cases = [
        ("font-14pt", dict(font_points=14)),
        ("dark", dict(colour_scheme="darker")),
        ("dark-font-14pt", dict(font_points=14, colour_scheme="darker")),
    ]
    for name, settings in cases:
        qt6ct_settings(session, **settings)
        session.start()
        box = show_no_input_box(session)
        box_path = session.screenshot(f"{name}-message-box")
        _, _, width, height = session.frame_rect(box)
        extents = session.frame_extents(box)
        client = (0, 0, width - extents[0] - extents[1], (height - extents[2] - extents[3]) // 2)
        check_contrast(box_path, client_origin(session, box), client, f"the message box's text ({name})")
        if settings.get("font_points"):
            check(width > default_box_width,
                  f"{name}: the message box is {width} pixels wide, as at the default font ({default_box_width}): "
                  "the desktop font did not take effect")
        session.key("Return")
        session.wait_window_gone(box)

        session.type_text("hello")
        path = session.screenshot(name)
        origin = client_origin(session)
        check(read_pixels(path, scaled(ABOVE_INPUT_BOX, origin, 1)) == expected,
              f"{name}: the window above the input box differs from the default settings' (compare {path} with {reference})")
        hint_background = check_contrast(path, origin, HINT, f"the hint ({name})")
        window_background = read_pixels(path, (origin[0] + 2, origin[1] + 2, 1, 1))[0][0]
        check_equal(hint_background, window_background, f"{name}: the hint's background against the window's")
        check_contrast(path, origin, CLEAR_BUTTON_FACE, f"the Clear button ({name})")
        check_contrast(path, origin, INPUT_BOX_INSIDE, f"the input box's text ({name})")
        close_program(session)
        session.extra_env.clear()


def frame_line_is_whole(path, origin, factor, line):
    """Whether a frame line is drawn alike all along: across the line, every device pixel along
    it shows the same colours, among them the frame's. A control painted over part of the line
    leaves it thinner or gone there."""
    what, orientation, fixed, first, last = line
    band_start, band_end = int((fixed - 1) * factor), int((fixed + 2) * factor) + 1
    if orientation == "horizontal":
        rect = (origin[0] + int(first * factor), origin[1] + band_start, int((last - first + 1) * factor), band_end - band_start)
        pixels = read_pixels(path, rect)
        lines = [[row[c] for row in pixels] for c in range(len(pixels[0]))]
    else:
        rect = (origin[0] + band_start, origin[1] + int(first * factor), band_end - band_start, int((last - first + 1) * factor))
        lines = read_pixels(path, rect)
    profiles = [tuple(across) for across in lines]
    usual = max(set(profiles), key=profiles.count)
    odd = [i for i, profile in enumerate(profiles) if profile != usual]
    # The frames are a blue-grey of about 470 (red + green + blue) on faces of 717 and more.
    drawn = min(sum(colour) for colour in usual) <= 600
    return drawn and not odd, (f"{what}: " + (f"{len(odd)} of {len(profiles)} device pixels along it differ from "
                                              f"the rest ({[profiles[i] for i in odd[:2]]} instead of {usual})"
                                              if odd else f"no frame colour across it ({usual})"))


def test_scale_factors_keep_frames_whole_and_texts_readable(session):
    close_program(session)
    for factor in (1.5, 2):
        session.extra_env["QT_SCALE_FACTOR"] = str(factor)
        session.outer_size = None
        session.start()
        session.type_text("hello")
        path = session.screenshot(f"scale-{factor}")
        width, height = session.frame_rect()[2:]
        expected = (WINDOW_OUTER_SIZE[0] * factor, WINDOW_OUTER_SIZE[1] * factor)
        check(abs(width - expected[0]) <= 2 and abs(height - expected[1]) <= 2,
              f"scale {factor}: outer size {width} x {height}, expected about {expected[0]:.0f} x {expected[1]:.0f}")
        origin = client_origin(session)
        for line in FRAME_LINES:
            whole, message = frame_line_is_whole(path, origin, factor, line)
            check(whole, f"scale {factor}: {message} (see {path})")
        check_contrast(path, origin, HINT, f"the hint (scale {factor})", factor)
        check_contrast(path, origin, CLEAR_BUTTON_FACE, f"the Clear button (scale {factor})", factor)
        # The multi-line history box after a send: its scroll bar and frame at this scale.
        session.key("Return")
        session.wait_title("发送成功！")
        session.screenshot(f"scale-{factor}-sent")
        close_program(session)


# -- input method -------------------------------------------------------------------------------

FCITX5_PROFILE = """\
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
"""

# Addons that reach outside the test's display and bus, or that nobody here needs.
FCITX5_DISABLED = "cloudpinyin,clipboard,kimpanel,notificationitem,notifications,wayland,waylandim,xim"


def fcitx5_remote(session, *args):
    result = subprocess.run(["fcitx5-remote", *args], env=session.env(), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, timeout=20)
    return result.stdout.strip() if result.returncode == 0 else None


def start_input_method(session):
    """A private session bus and fcitx5 on it, with pinyin as the input method that turning the
    input method on gives; the program started next talks to it."""
    os.makedirs(os.path.join(session.config_home, "fcitx5"), exist_ok=True)
    with open(os.path.join(session.config_home, "fcitx5", "profile"), "w") as handle:
        handle.write(FCITX5_PROFILE)
    session.extra_env["XDG_DATA_HOME"] = os.path.join(session.runtime_dir, "data")
    bus = os.path.join(session.runtime_dir, "bus")
    session.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={bus}"], "dbus.log")
    wait_for(lambda: os.path.exists(bus), "the session bus")
    session.extra_env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
    session.spawn(["fcitx5", "--replace", f"--disable={FCITX5_DISABLED}"], "fcitx5.log")
    # fcitx5-remote answers once fcitx5 is on the bus.
    wait_for(lambda: fcitx5_remote(session), "fcitx5 on the session bus", timeout=30)
    session.extra_env.update(QT_IM_MODULE="fcitx", XMODIFIERS="@im=fcitx")


def input_method_on(session):
    """Turns the input method on for the input box, which has the focus; the program's input
    context reaches fcitx5 over the bus a moment after the box took the focus."""
    wait_for(lambda: fcitx5_remote(session, "-o") is not None and fcitx5_remote(session) == "2",
             "the input method to be on in the input box")
    check_equal(fcitx5_remote(session, "-n"), "pinyin", "the input method")


def input_method_off(session):
    wait_for(lambda: fcitx5_remote(session, "-c") is not None and fcitx5_remote(session) == "1",
             "the input method to be off")


def test_chinese_typed_through_an_input_method(session):
    input_box = lambda path: read_pixels(path, scaled(INPUT_BOX_INSIDE, client_origin(session), 1))  # noqa: E731
    empty = input_box(session.screenshot("ime-empty"))
    input_method_on(session)

    # The letters make a composition shown in the box, not yet text of the box.
    session.type_text("nihao")
    wait_for(lambda: input_box(session.screenshot("ime-composing", settle_timeout=0)) != empty,
             "the composition in the input box")
    session.screenshot("ime-composing")
    # Esc cancels the composition and nothing else: the window stays open and the box empty.
    session.key("Escape")
    wait_for(lambda: input_box(session.screenshot("ime-cancelled", settle_timeout=0)) == empty, "the composition to be cancelled")
    check(session.running(), "the program ended on Esc during a composition")

    # Space commits the first candidate, Enter sends it.
    session.type_text("nihao")
    wait_for(lambda: input_box(session.screenshot("ime-composing-again", settle_timeout=0)) != empty, "the composition again")
    session.key("space")
    start = time.time()
    session.key("Return")
    session.wait_title("发送成功！")
    end = time.time()
    session.screenshot("ime-sent")

    input_method_off(session)
    check_equal(session.read_box(INPUT_BOX), "", "input box after sending")
    history = session.read_box(HISTORY_BOX)
    stamp = history[len(NICKNAME):].split("\n", 1)[0]
    check(history.startswith(NICKNAME) and stamp in timestamps_between(start, end), f"history header: {history!r}")
    check_equal(history, f"{NICKNAME}{stamp}\n\n你好\n", "history")

    # Without a composition Esc is the window's again.
    session.click(INPUT_BOX)
    input_method_on(session)
    close_program(session)


test_chinese_typed_through_an_input_method.prepare = start_input_method


# -- a machine without a Chinese font -----------------------------------------------------------

NO_CHINESE_FONT_LINE = ("hehe-chat: no font for Chinese is installed, so the window's texts show as "
                        "empty boxes; install one, for example the package fonts-wqy-microhei")


def only_dejavu_fonts(session):
    """fontconfig for the program alone, with DejaVu as the only fonts."""
    folder = os.path.join(session.runtime_dir, "fontconfig")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "fonts.conf")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                     "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                     f"<cachedir>{folder}/cache</cachedir></fontconfig>\n")
    session.program_env["FONTCONFIG_FILE"] = path


def test_without_a_chinese_font_the_program_says_so_in_one_line_and_runs_on(session):
    lines = session.program_log().splitlines()
    check_equal(lines.count(NO_CHINESE_FONT_LINE), 1, f"the line about the font in {lines!r}")
    session.type_text("hi")
    session.key("Return")
    session.wait_title("发送成功！")
    close_program(session)
    # With the machine's own fonts, which include one for Chinese, it says nothing.
    del session.program_env["FONTCONFIG_FILE"]
    session.start()
    close_program(session)
    with open(os.path.join(session.artifacts, "program-2.log"), encoding="utf-8", errors="replace") as log:
        output = log.read()
    check(NO_CHINESE_FONT_LINE not in output, f"no line about the font with a Chinese font: {output!r}")


test_without_a_chinese_font_the_program_says_so_in_one_line_and_runs_on.prepare = only_dejavu_fonts


# Inside the history box, where it writes the text it shows while empty.
EMPTY_HISTORY = (12, 12, 330, 200)


def distinct_colours(session, area):
    pixels = session.x.get_image_rgb(session.window, *area)
    return {pixels[index:index + 3] for index in range(0, len(pixels), 3)}


def test_without_a_chinese_font_the_window_itself_says_so(session):
    # Stderr is out of sight of a user who starts the program from a menu: the empty history box
    # shows the word, in letters any font has, as long as it is empty.
    wait_for(lambda: len(distinct_colours(session, EMPTY_HISTORY)) > 2, "the word drawn in the empty history box")
    close_program(session)
    # With the machine's own fonts, which include one for Chinese, the empty box stays plain.
    del session.program_env["FONTCONFIG_FILE"]
    session.start()
    plain = wait_for(lambda: distinct_colours(session, EMPTY_HISTORY) or None, "the history box drawn")
    check(len(plain) <= 2, f"the empty history box is plain with a Chinese font: {len(plain)} colours")
    close_program(session)


test_without_a_chinese_font_the_window_itself_says_so.prepare = only_dejavu_fonts


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
