#!/usr/bin/env python3
# End-to-end tests of the chat actions on a real X server, tried as a person would: sending by
# button and by Enter, the empty-send and empty-history message boxes, clearing, shaking and
# closing during a shake. Each test_<name> is one ctest test (tests/e2e/CMakeLists.txt).

import sys
import time

from harness import (
    CLEAR_BUTTON,
    HISTORY_BOX,
    INPUT_BOX,
    SEND_BUTTON,
    SHAKE_BUTTON,
    WINDOW_TITLE,
    check,
    check_equal,
    run_tests,
    timestamps_between,
    wait_for,
)

SENT_TITLE = "发送成功！"
CLEARED_TITLE = "成功清理聊天记录"
MESSAGE_BOX_TITLE = "信息："
EMPTY_INPUT_MESSAGE = "你还没有输入信息！"
EMPTY_HISTORY_MESSAGE = "当前没有聊天记录！"
SHAKE_NOTE = "你抖了对方一下\n"
SENDER = "禾禾："


def check_history(history, sends):
    """Checks that the history is exactly one entry per send, in order: the sender, a timestamp
    taken while the send was under way, an empty line, the message. sends holds (message,
    epoch seconds before the send, epoch seconds after it)."""
    position = 0
    for index, (message, before, after) in enumerate(sends):
        where = f"entry {index + 1} of {len(sends)} in {history!r}"
        check(history.startswith(SENDER, position), f"{where}: no sender {SENDER!r} at {position}")
        header_end = history.find("\n\n", position)
        check(header_end >= 0, f"{where}: no empty line after the header")
        stamp = history[position + len(SENDER) : header_end]
        allowed = timestamps_between(before, after)
        check(stamp in allowed, f"{where}: timestamp {stamp!r} is not the local time ({sorted(allowed)})")
        body_start = header_end + 2
        check(
            history.startswith(message + "\n", body_start),
            f"{where}: expected the message {message!r} and a line break at {body_start}",
        )
        position = body_start + len(message) + 1
    check_equal(history[position:], "", "history after the last entry")


def check_focus_in_input(session, expected_before):
    """The input box has the focus: a letter typed now lands there."""
    session.type_text("f")
    check_equal(session.read_box(INPUT_BOX), expected_before + "f", "input box after typing into the focus")
    session.key("BackSpace")


def message_box_text(session, box):
    """The text of a message box, which it copies to the clipboard on Ctrl+C."""
    return session.copied("ctrl+c", what="the message box's text")


def test_send_by_button(session):
    # Leading and trailing spaces stay, and characters beyond GBK (the emoji) are kept.
    session.type_text("  hi ")
    session.paste("你好，世界😀")
    session.type_text("  ")
    message = "  hi 你好，世界😀  "
    before = time.time()
    session.click(SEND_BUTTON)
    session.wait_title(SENT_TITLE)
    after = time.time()
    check_focus_in_input(session, "")
    check_history(session.read_box(HISTORY_BOX), [(message, before, after)])
    check_equal(session.read_box(INPUT_BOX), "", "input box after the send")
    session.screenshot("after-send")


def test_send_by_enter_with_any_modifier_and_the_keypad(session):
    sends = []
    for index, key in enumerate(("Return", "KP_Enter", "shift+Return", "ctrl+Return", "alt+Return")):
        message = f"message {index + 1} by {key}"
        session.type_text(message)
        before = time.time()
        session.key(key)
        # The send empties the input box (the title reads the same after every send).
        wait_for(lambda: session.read_box(INPUT_BOX) == "", f"the send by {key} to empty the input box")
        sends.append((message, before, time.time()))
        check_equal(session.title(), SENT_TITLE, f"title after the send by {key}")
    # One entry per send and no empty line between one entry and the next.
    check_history(session.read_box(HISTORY_BOX), sends)


def test_empty_send_shows_a_message_box_and_the_enter_that_closes_it_does_not_send(session):
    session.key("Return")
    box = session.wait_window_titled(MESSAGE_BOX_TITLE)
    check(EMPTY_INPUT_MESSAGE in message_box_text(session, box), "message of the box")
    session.key("Return")
    session.wait_window_gone(box)
    # The handler gave the focus back to the input box, and nothing has been sent: a second
    # box would have taken the letter typed now.
    check_focus_in_input(session, "")
    check_equal(session.program_windows(), [session.window], "the program's windows")
    check_equal(session.title(), WINDOW_TITLE, "title")
    check_equal(session.read_box(HISTORY_BOX), "", "history box")


def test_empty_send_by_button_leaves_the_focus_in_the_input_box(session):
    # The button had the focus when the box took it; the handler moves it on to the input box,
    # and the window's getting active again must not give it back to the button.
    session.click(SEND_BUTTON)
    box = session.wait_window_titled(MESSAGE_BOX_TITLE)
    session.key("Return")
    session.wait_window_gone(box)
    check_focus_in_input(session, "")
    check_equal(session.program_windows(), [session.window], "the program's windows")
    check_equal(session.title(), WINDOW_TITLE, "title")


def test_tab_order_reaches_send_then_clear_and_backwards_shake(session):
    # Space presses the focused button: the box that appears tells which one it was.
    session.key("Tab", "space")
    box = session.wait_window_titled(MESSAGE_BOX_TITLE)
    check(EMPTY_INPUT_MESSAGE in message_box_text(session, box), "Send should be focused after one Tab")
    session.key("Return")
    session.wait_window_gone(box)

    session.click(INPUT_BOX)
    session.key("Tab", "Tab", "space")
    box = session.wait_window_titled(MESSAGE_BOX_TITLE)
    check(EMPTY_HISTORY_MESSAGE in message_box_text(session, box), "Clear should be focused after two Tabs")
    session.key("Return")
    session.wait_window_gone(box)
    session.wait_title(CLEARED_TITLE)

    frame = session.frame_window()
    since = time.monotonic()
    session.click(INPUT_BOX)
    session.key("shift+Tab", "space")
    check(session.moves.wait(lambda: session.moves.positions(frame, since), 20), "Shake should be focused after Shift+Tab")


def test_clear_on_an_empty_history_tells_so_then_clears(session):
    session.click(CLEAR_BUTTON)
    box = session.wait_window_titled(MESSAGE_BOX_TITLE)
    check(EMPTY_HISTORY_MESSAGE in message_box_text(session, box), "message of the box")
    check_equal(session.title(), WINDOW_TITLE, "title while the box is up")
    session.key("Return")
    session.wait_title(CLEARED_TITLE)
    check_focus_in_input(session, "")
    check_equal(session.read_box(HISTORY_BOX), "", "history box")


def test_clear_after_sends_empties_the_history_without_a_box(session):
    for message in ("first", "second"):
        session.type_text(message)
        session.key("Return")
        wait_for(lambda: session.read_box(INPUT_BOX) == "", f"the send of {message!r}")
    session.click(CLEAR_BUTTON)
    # The title is the clear's last step: set without anyone closing a box, so none was shown.
    session.wait_title(CLEARED_TITLE)
    check_equal(session.program_windows(), [session.window], "the program's windows")
    check_focus_in_input(session, "")
    check_equal(session.read_box(HISTORY_BOX), "", "history box")


def test_shake_goes_round_a_square_seven_times_and_stays_responsive(session):
    frame = session.frame_window()
    x, y, width, height = session.frame_rect()
    square = [(x + 4, y), (x + 4, y + 4), (x, y + 4), (x, y)]
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    # Typing goes on during the shake.
    check(session.moves.wait(lambda: session.moves.positions(frame, since), 20), "the shake never moved the window")
    session.click(INPUT_BOX)
    session.type_text("typed while shaking")
    session.moves.wait(lambda: len(session.moves.positions(frame, since)) >= 28, 30)
    check_equal(session.moves.positions(frame, since), square * 7, "positions of the frame during the shake")
    # The handler ends 40 ms after the last move with the note and the focus back in the input
    # box; a read made before that could lose the focus to it, so read until the note is there.
    session.wait_until_still()
    wait_for(lambda: session.read_box(HISTORY_BOX) == SHAKE_NOTE, "the shake note as the whole history")
    check_equal(session.frame_rect(), (x, y, width, height), "frame after the shake")
    check_equal(session.read_box(INPUT_BOX), "typed while shaking", "input box")
    check_equal(session.title(), WINDOW_TITLE, "title")


def test_closing_during_a_shake_exits_with_zero(session):
    frame = session.frame_window()
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    check(session.moves.wait(lambda: session.moves.positions(frame, since), 20), "the shake never moved the window")
    session.key("Escape")
    # Promptly: a whole shake takes little more than a second.
    check_equal(session.wait_exit(timeout=10), 0, "exit code")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
