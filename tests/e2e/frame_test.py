#!/usr/bin/env python3
# End-to-end tests of the window itself on a real X server: where and how it appears, where
# typing goes, the Tab cycle, and every way of closing it. Each test_<name> is one ctest test
# (tests/e2e/CMakeLists.txt) run against a freshly started program.

import sys

from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    WINDOW_TITLE,
    check,
    check_equal,
    run_tests,
    wait_for,
)

# On a 1024 x 768 screen the 375 x 345 outer frame is centred at ((1024 - 375) / 2,
# (768 - 345) / 2) with truncating division.
CENTRED_FRAME = (324, 211, 375, 345)


def test_start(session):
    check_equal(session.title(), WINDOW_TITLE, "title when the window first appears")
    wait_for(lambda: session.frame_rect() == CENTRED_FRAME, f"the frame at {CENTRED_FRAME}")
    session.screenshot("start")
    # Still there once everything has settled: no late move or resize put it elsewhere.
    check_equal(session.frame_rect(), CENTRED_FRAME, "outer frame (x, y, width, height)")
    check_equal(session.title(), WINDOW_TITLE, "title")


def test_window_can_be_minimised_but_neither_maximised_nor_resized(session):
    atoms = {session.x.atom(name): name for name in (
        "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE",
        "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE",
    )}
    actions = session.x.get_cardinals(session.window, "_NET_WM_ALLOWED_ACTIONS") or []
    allowed = {atoms[a] for a in actions if a in atoms}
    for action in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"):
        check(action in allowed, f"{action} should be allowed (allowed: {sorted(allowed)})")
    for action in ("_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"):
        check(action not in allowed, f"{action} should not be allowed (allowed: {sorted(allowed)})")

    # And by hand: a double click on the title bar and a click where openbox's maximise box
    # would be (left of the close box) leave the window as it is; the minimise box, further
    # left, hides it. openbox handles the clicks in order, so once the window is hidden the
    # earlier clicks have had their effect, if any.
    x, y, width, height = session.frame_rect()
    _, _, top, _ = session.frame_extents()
    session._xdotool("mousemove", str(x + width // 3), str(y + top // 2), "click", "--repeat", "2", "--delay", "80", "1")
    session.click_root(x + width - 27, y + top // 2)
    session.click_root(x + width - 43, y + top // 2)
    hidden = session.x.atom("_NET_WM_STATE_HIDDEN")
    wait_for(lambda: hidden in (session.x.get_cardinals(session.window, "_NET_WM_STATE") or []), "the window to be minimised")
    # (openbox's minimise animation moves the hidden frame about, so only its size counts.)
    check_equal(session.frame_rect()[2:], (width, height), "frame size after the maximise attempts")


def test_typing_after_start_lands_in_the_input_box(session):
    session.type_text("hello, 123")
    check_equal(session.read_box(INPUT_BOX), "hello, 123", "input box")
    check_equal(session.read_box(HISTORY_BOX), "", "history box")


def test_tab_walks_input_send_clear_history_shake(session):
    # Letters typed while a button has the focus go nowhere; so the letters that arrive show
    # which edit box had the focus after how many Tabs.
    session.type_text("a")
    for letter in "xybzc":
        session.key("Tab")
        session.type_text(letter)
    check_equal(session.read_box(INPUT_BOX), "ac", "input box (focus after 0 and 5 Tabs)")
    check_equal(session.read_box(HISTORY_BOX), "b", "history box (focus after 3 Tabs)")


def test_shift_tab_walks_the_cycle_backwards(session):
    session.type_text("a")
    for letter in "qbrsc":
        session.key("shift+Tab")
        session.type_text(letter)
    check_equal(session.read_box(INPUT_BOX), "ac", "input box (focus after 0 and 5 Shift+Tabs)")
    check_equal(session.read_box(HISTORY_BOX), "b", "history box (focus after 2 Shift+Tabs)")


def test_escape_in_the_input_box_closes_even_with_unsent_text(session):
    session.type_text("not sent")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code")


def test_escape_on_a_button_closes(session):
    session.key("Tab")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code")


def test_escape_with_shift_or_ctrl_does_not_close(session):
    # Alt+Esc is openbox's own key (lower the window) and never reaches the program.
    typed = ""
    for chord in ("shift+Escape", "ctrl+Escape"):
        session.key(chord)
        # A key typed after the chord has arrived, so the chord has been handled: had it closed
        # the window, the box could not be read.
        typed += "k"
        session.type_text("k")
        check_equal(session.read_box(INPUT_BOX), typed, f"input box after {chord}")
        check(session.running(), f"the program ended after {chord}")


def test_alt_f4_closes(session):
    session.key("alt+F4")
    check_equal(session.wait_exit(), 0, "exit code")


def test_close_box_closes(session):
    session.click_root(*session.close_box())
    check_equal(session.wait_exit(), 0, "exit code")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
