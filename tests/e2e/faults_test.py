#!/usr/bin/env python3
# End-to-end tests of faults found by trying the program from outside: closing right after the
# first send or clear, large pastes, pasting nothing, keys typed while a send runs or a context
# menu is open, characters at the edges of the text conversion, a screen without a mode, and the
# window's life without a window manager or at another client's hands.
# Each test_<name> is one ctest test (tests/e2e/CMakeLists.txt).

import os
import subprocess
import sys
import time

import x11_client

from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    WINDOW_OUTER_SIZE,
    WINDOW_TITLE,
    check,
    check_equal,
    linux_only,
    run_tests,
    starts_itself,
    wait_for,
)

SENT_TITLE = "发送成功！"
SENDER = "禾禾："


def history_messages(history):
    """The messages of the history's entries, in order (the history as Qt copies it, with LF
    line breaks): each entry is the sender and a timestamp, an empty line, the message and a
    line break. Only for messages without line breaks of their own."""
    lines = history.split("\n")
    check_equal(lines[-1], "", "the history's end (a line break)")
    lines = lines[:-1]
    check(len(lines) % 3 == 0, f"the history is not whole entries: {history!r}")
    messages = []
    for index in range(0, len(lines), 3):
        check(lines[index].startswith(SENDER), f"entry header {lines[index]!r}")
        check_equal(lines[index + 1], "", "the line after an entry's header")
        messages.append(lines[index + 2])
    return messages


def restart(session):
    """Starts the program again in the same session once the previous one has ended."""
    check(not session.running(), "the previous program is still running")
    session.start()


# -- closing right after the first send or clear ----------------------------------------------


def test_closing_right_after_the_first_send_exits_with_zero(session):
    # The key that closes arrives while the send switches the history box to multi-line, which
    # handles waiting events; the send must then end quietly instead of reaching for the gone
    # controls (which ended in the fatal report and 255).
    for index, keys in enumerate((("Return", "Escape"), ("Return", "alt+F4"), ("KP_Enter", "Escape"))):
        if index:
            restart(session)
        session.type_text("hello")
        session._xdotool("key", "--delay", "0", *keys)
        check_equal(session.wait_exit(), 0, f"exit code after {' '.join(keys)}")


def test_closing_right_after_the_first_clear_exits_with_zero(session):
    # A history with text in it clears without a message box, so the Esc that follows the
    # Space on the Clear button arrives during the switch of the history box.
    session.click(HISTORY_BOX)
    session.type_text("old")
    session.key("shift+Tab")  # history box -> Clear
    session._xdotool("key", "--delay", "0", "space", "Escape")
    check_equal(session.wait_exit(), 0, "exit code")


# -- keys typed while the first send runs -----------------------------------------------------


def test_keys_typed_during_the_first_send_are_sent_in_order(session):
    session.type_text("aaa")
    session._xdotool("key", "--delay", "0", "Return", "b", "b", "b", "Return", "c", "c", "c", "Return")
    wait_for(lambda: session.read_box(INPUT_BOX) == "" and session.title() == SENT_TITLE, "the sends to finish")
    check_equal(history_messages(session.read_box(HISTORY_BOX)), ["aaa", "bbb", "ccc"], "messages in the history")


# -- large pastes -----------------------------------------------------------------------------


def paste_large(session, text):
    """Puts a large text on the clipboard and pastes it into the focused box; returns once the
    box holds it (the clipboard's owner is asked for it in pieces)."""
    session.set_clipboard(text)
    session.key("ctrl+v")


def send_large_and_close(session, text, what):
    paste_large(session, text)
    # The paste has arrived once a letter typed after it shows at the input box's end.
    session.type_text("Z")
    sent = time.monotonic()
    session.key("Return")
    # Generous for a loaded machine: a hung program never changes the title at all.
    session.wait_title(SENT_TITLE, timeout=90)
    print(f"{what}: the title changed {time.monotonic() - sent:.1f} s after Enter", flush=True)
    check(session.running(), f"the program ended after sending {what}")
    started = time.monotonic()
    session.key("Escape")
    check_equal(session.wait_exit(timeout=60), 0, f"exit code after sending {what}")
    print(f"{what}: closed {time.monotonic() - started:.1f} s after Esc", flush=True)


def test_five_million_bytes_of_lines_send_and_the_window_stays_responsive(session):
    # Lines of 99 characters joined by every kind of line break, 5,000,000 bytes in all.
    breaks = ("\r", "\n", "\r\n")
    parts = []
    size = 0
    index = 0
    while size < 5_000_000:
        line = f"{index:08d} " + "x" * 90
        part = line + breaks[index % 3]
        parts.append(part)
        size += len(part)
        index += 1
    send_large_and_close(session, "".join(parts)[:5_000_000], "5,000,000 bytes of lines")


def test_ten_mebibytes_without_a_break_send_and_the_window_stays_responsive(session):
    send_large_and_close(session, "y" * (10 * 1024 * 1024), "10 MiB without a break")


# -- text conversion --------------------------------------------------------------------------


def test_pasted_private_use_characters_nul_and_lone_carriage_returns_are_kept(session):
    # Private-use characters whose GBK codes the converter maps elsewhere; a NUL, which no text
    # of the program can hold, is dropped and what follows it kept; CR, LF and CR LF are one
    # line break each, as pasted.
    cases = [
        ("a\ue78d\ue816\ue864b", "a\ue78d\ue816\ue864b"),
        ("before\0after", "beforeafter"),
        ("a\r", "a\n"),
        ("a\r\r\n", "a\n\n"),
        ("1\n2\r3\r\n4", "1\n2\n3\n4"),
    ]
    expected_history = ""
    for pasted, shown in cases:
        session.click(INPUT_BOX)  # reading the history left the focus there
        session.paste(pasted)
        session.key("Return")
        wait_for(lambda: session.read_box(INPUT_BOX) == "", f"the send of {pasted!r}")
        history = session.read_box(HISTORY_BOX)
        entry_start = history.find(SENDER, len(expected_history))
        check(entry_start == len(expected_history), f"a new entry after {expected_history!r}: {history!r}")
        body = history[history.index("\n\n", entry_start) + 2 :]
        check_equal(body, shown + "\n", f"the message sent for the paste {pasted!r}")
        expected_history = history


def test_separators_and_spaces_of_every_kind_are_sent_and_copied_as_pasted(session):
    # The toolkit's text document took U+2029, U+FDD0 and U+FDD1 for paragraph breaks, showed
    # U+2028 as a line break, and copied U+2028 as LF and U+00A0 as a space.
    message = "a\u2029b\ufdd0c\ufdd1d\u2028e\u00a0f"
    session.paste(message)
    session.key("Return")
    wait_for(lambda: session.read_box(INPUT_BOX) == "", "the send")
    history = session.read_box(HISTORY_BOX)
    check_equal(history[history.index("\n\n") + 2 :], message + "\n", "the message in the history")


# -- pasting nothing and context menus -------------------------------------------------------


def test_pasting_nothing_into_the_multi_line_history_box_does_nothing(session):
    # On a fresh X server nothing holds the clipboard or the primary selection. The toolkit's
    # multi-line box crashed pasting from an offer without formats; the single-line boxes never
    # did. Nothing may be copied or selected before the pastes.
    session.type_text("hi")
    session.key("Return")
    session.wait_title(SENT_TITLE)
    session.click(HISTORY_BOX)
    session.key("ctrl+End", "ctrl+v")
    session.click(HISTORY_BOX, button=2)
    check(session.running(), f"the program ended after pasting nothing: {session.program.poll()}")
    check_equal(history_messages(session.read_box(HISTORY_BOX)), ["hi"], "the history after pasting nothing")


def popup_windows(session):
    """The program's menus on screen: mapped children of the root, which no window manager
    framed, that the toolkit marks as belonging to the chat window."""
    popups = []
    for window in session.x.query_tree(session.x.root)[1]:
        try:
            owner = session.x.get_cardinals(window, "WM_TRANSIENT_FOR")
            mapped = session.x.map_state(window) == x11_client.MAP_STATE_VIEWABLE
        except x11_client.XError:
            continue  # gone meanwhile
        if mapped and owner == [session.window]:
            popups.append(window)
    return popups


@linux_only("the toolkit's context menu stays open on Enter with no item chosen; the system's menu "
            "closes, so the test's closing Esc reaches the window")
def test_keys_pressed_in_an_open_context_menu_are_the_menus(session):
    # Esc closed the program, Enter sent the input and Tab moved the focus behind the menu: the
    # window's own keys were taken from the menu's.
    session.type_text("kept")

    def right_click_input(offset):
        # Two right clicks at one place within the double-click time are a double click, which
        # opens no menu.
        x, y = INPUT_BOX
        session.click((x + offset, y), button=3)

    def menu_key_in_history(_):
        session.click(HISTORY_BOX)
        session.key("Menu")

    def menu_key_in_input(_):
        session.click(INPUT_BOX)
        session.key("End", "Menu")

    steps = ((right_click_input, "Escape"), (right_click_input, "Return"),
             (menu_key_in_history, "Tab"), (menu_key_in_input, "Escape"))
    for index, (open_menu, key) in enumerate(steps):
        open_menu(20 * index)
        wait_for(lambda: popup_windows(session), f"the context menu ({open_menu.__name__})")
        session.key(key)
        if key != "Escape":
            session.key("Escape")
        wait_for(lambda: not popup_windows(session), f"the context menu to close after {key}")
        check(session.running(), f"the program ended after {key} in the context menu")
    check_equal(session.title(), WINDOW_TITLE, "the title (nothing was sent)")
    # The focus stayed in the input box: typed text lands after what was there.
    session.type_text("!")
    check_equal(session.read_box(INPUT_BOX), "kept!", "the input box")


# -- the screen -------------------------------------------------------------------------------


@linux_only("the X screen's outputs: under Wine the program sees the screen Wine makes of them")
def test_the_window_is_centred_when_the_screens_output_has_no_mode(session):
    x, y, _, _ = session.frame_rect()
    check_equal((x, y), (324, 211), "the window's place on the 1024 x 768 screen")


def _drop_the_outputs_mode(session):
    # Shrinking the frame buffer below the output's mode fails, but turns the output off; growing
    # it back leaves the output on with no mode, while the root window is 1024 x 768 again.
    for size in ("640x480", "1024x768"):
        subprocess.run(["xrandr", "--fb", size], env=session.env(), capture_output=True, timeout=20)
    outputs = subprocess.run(["xrandr"], env=session.env(), capture_output=True, text=True, timeout=20).stdout
    check("current 1024 x 768" in outputs and "*" not in outputs, f"an output without a mode: {outputs!r}")


test_the_window_is_centred_when_the_screens_output_has_no_mode.prepare = _drop_the_outputs_mode


@linux_only("the toolkit's scale factor: the Windows program does not read it")
@starts_itself
def test_a_scale_factor_that_cannot_scale_is_ignored_in_one_line(session):
    # The toolkit divides by the factor: at 0 the window never showed, at -1 it was 1 x 1.
    session.start_display()
    for index, factor in enumerate(("0", "-1", "nan")):
        if index:
            session.key("Escape")
            check_equal(session.wait_exit(), 0, f"exit code (QT_SCALE_FACTOR={session.extra_env['QT_SCALE_FACTOR']})")
        session.extra_env["QT_SCALE_FACTOR"] = factor
        # start() waits for the window's usual outer size.
        session.start()
        log = "program.log" if index == 0 else f"program-{index + 1}.log"
        with open(os.path.join(session.artifacts, log), "rb") as handle:
            lines = handle.read().decode("utf-8", "replace").splitlines()
        check_equal(lines, [f"hehe-chat: ignoring QT_SCALE_FACTOR={factor}: a scale factor must be a positive number"],
                    f"the program's output with QT_SCALE_FACTOR={factor}")


# -- the window's life ------------------------------------------------------------------------


@starts_itself
def test_the_window_keeps_its_size_without_a_window_manager(session):
    session.start_display(window_manager=False)
    session.start()
    # Without a frame the outer size is the window's own.
    def size():
        return tuple(session.x.get_geometry(session.window)[2:4])

    wait_for(lambda: size() == WINDOW_OUTER_SIZE or None, f"the size {WINDOW_OUTER_SIZE} (now {size()})", timeout=5)
    session.screenshot("without-window-manager")
    check_equal(size(), WINDOW_OUTER_SIZE, "the window's size once settled")


@linux_only("another X client destroying the window: the Windows program's windows are the system's own")
def test_a_window_closed_by_another_client_ends_the_program_with_zero(session):
    subprocess.run(["xdotool", "windowclose", str(session.window)], env=session.env(), check=True, timeout=20)
    check_equal(session.wait_exit(), 0, "exit code")


@linux_only("the X display: the Windows program opens none of its own")
def test_without_a_display_the_program_says_so_in_one_line_and_exits_with_one(session):
    for display in (None, ":999"):
        env = {k: v for k, v in session.env().items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        if display:
            env["DISPLAY"] = display
        result = subprocess.run(
            [session.binary], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60
        )
        stderr = result.stderr.decode("utf-8", "replace")
        check_equal(result.returncode, 1, f"exit code with DISPLAY={display} (stderr {stderr!r})")
        lines = stderr.splitlines()
        check_equal(len(lines), 1, f"lines on stderr with DISPLAY={display}: {stderr!r}")
        check(lines[0].startswith("hehe-chat: cannot open the display"), f"the message: {lines[0]!r}")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
