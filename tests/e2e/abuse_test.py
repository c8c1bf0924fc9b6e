#!/usr/bin/env python3
# End-to-end abuse of the chat window on a real X server: pasted text that is awkward in every
# way (control characters, line breaks, a NUL, bytes that are no UTF-8, right-to-left text and
# combining marks, characters beyond GBK, printf directives), hundreds of quick sends, shakes
# between sends and a 10 MiB line. After each the program still runs, the window is where it
# belongs and the history holds exactly what was sent. Each test_<name> is one ctest test.

import sys
import time

from chat_actions_test import SENT_TITLE, SHAKE_NOTE, check_history
from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    SEND_BUTTON,
    SHAKE_BUTTON,
    check,
    check_equal,
    run_tests,
    timestamps_between,
    wait_for,
)

# Where openbox centres the 375 x 345 frame on the 1024 x 768 screen.
HOME = (324, 211, 375, 345)


def paste_and_send(session, clipboard, expected_input, sends):
    """Pastes into the empty input box, checks what the box took, sends it with Enter and notes
    the send for check_history."""
    session.click(INPUT_BOX)
    session.paste(clipboard)
    check_equal(session.read_box(INPUT_BOX), expected_input, f"input box after pasting {clipboard!r}")
    before = time.time()
    session.click(INPUT_BOX)
    session.key("Return")
    wait_for(lambda: session.read_box(INPUT_BOX) == "", f"the send of {expected_input!r} to empty the input box")
    sends.append((expected_input, before, time.time()))


def type_and_enter(session, messages):
    """Types each message (letters, digits and spaces) and presses Enter after it, as fast as
    xdotool presses keys, in calls of fifty messages at most."""
    for start in range(0, len(messages), 50):
        keys = []
        for message in messages[start : start + 50]:
            keys += ["space" if c == " " else c for c in message] + ["Return"]
        session._xdotool("key", "--delay", "4", *keys)


def check_alive_and_home(session):
    check(session.running(), "the program is still running")
    wait_for(lambda: session.frame_rect() == HOME, f"the window at home {HOME} (now {session.frame_rect()})")


def test_awkward_text_is_sent_exactly_as_pasted(session):
    # (clipboard, what the input box holds after the paste): the one-line box keeps every
    # character it is given.
    cases = [
        ("tab\there", "tab\there"),
        ("C0 \x01\x02\x07\x08\x0b\x0c\x1b\x1f and DEL \x7f", "C0 \x01\x02\x07\x08\x0b\x0c\x1b\x1f and DEL \x7f"),
        ("right to left: שלום עולם مرحبا", "right to left: שלום עולם مرحبا"),
        ("combining: e\u0301 a\u0308 \u0915\u094d\u0937 Z\u0351\u0352\u0353", "combining: e\u0301 a\u0308 \u0915\u094d\u0937 Z\u0351\u0352\u0353"),
        ("beyond GBK: 😀 𠀀 \u0e01 \U0001f468\u200d\U0001f469\u200d\U0001f467 \ufffd", "beyond GBK: 😀 𠀀 \u0e01 \U0001f468\u200d\U0001f469\u200d\U0001f467 \ufffd"),
        ("printf: %s%n%d%x%p%%%1$s%*d %ls \\n \\0", "printf: %s%n%d%x%p%%%1$s%*d %ls \\n \\0"),
    ]
    sends = []
    for clipboard, expected in cases:
        paste_and_send(session, clipboard, expected, sends)
    check_equal(session.title(), SENT_TITLE, "title")
    check_history(session.read_box(HISTORY_BOX), sends)
    check_alive_and_home(session)
    session.screenshot("awkward-text")


def test_invalid_utf8_on_the_clipboard_becomes_replacement_characters(session):
    # Lone surrogates stand for the bytes 0xff, 0xfe, 0xc3 (cut short) and 0xed 0xa0 0x80 (an
    # encoded surrogate): the toolkit decodes each bad byte to U+FFFD.
    clipboard = "bad \udcff\udcfe bytes \udcc3 and \udced\udca0\udc80 end"
    session.click(INPUT_BOX)
    session.paste(clipboard)
    pasted = session.read_box(INPUT_BOX)
    check(pasted.startswith("bad ") and pasted.endswith(" end"), f"input box after the paste: {pasted!r}")
    check("\ufffd" in pasted and not any("\udc80" <= c <= "\udcff" for c in pasted), f"bad bytes as U+FFFD: {pasted!r}")
    session.key("ctrl+a", "BackSpace")
    sends = []
    paste_and_send(session, clipboard, pasted, sends)
    check_history(session.read_box(HISTORY_BOX), sends)
    check_alive_and_home(session)


def test_nul_in_the_clipboard_is_dropped_and_the_rest_kept(session):
    # A text of the program ends at its first zero byte, so the NUL itself cannot be sent; the
    # input box shows what was pasted, and the send keeps everything around the NUL.
    session.click(INPUT_BOX)
    session.paste("before\x00after")
    check_equal(session.read_box(INPUT_BOX), "before\x00after", "input box after the paste")
    before = time.time()
    session.key("Return")
    wait_for(lambda: session.read_box(INPUT_BOX) == "", "the send to empty the input box")
    check_history(session.read_box(HISTORY_BOX), [("beforeafter", before, time.time())])
    check_alive_and_home(session)


def test_several_lines_pasted_are_sent_as_several_lines(session):
    # The input box takes a paste of several lines whole, line breaks included (it shows them as
    # spaces), and a send puts each line on a line of its own in the history: LF, CR LF and a
    # lone CR each make one line break, as they would in a text box of several lines.
    sends = []
    for clipboard in ("one\ntwo\r\nthree\rfour\n", "\n\nblank lines\n\n"):
        session.click(INPUT_BOX)
        session.paste(clipboard)
        check_equal(session.read_box(INPUT_BOX), clipboard, "input box after the paste")
        session.screenshot(f"pasted-lines-{len(sends) + 1}")
        before = time.time()
        session.key("Return")
        wait_for(lambda: session.read_box(INPUT_BOX) == "", f"the send of {clipboard!r}")
        sends.append((clipboard.replace("\r\n", "\n").replace("\r", "\n"), before, time.time()))
    check_history(session.read_box(HISTORY_BOX), sends)
    check_alive_and_home(session)


def test_three_hundred_quick_enters_with_text(session):
    # Typed in one go, as fast as xdotool types: every message and every Enter arrives while
    # earlier sends may still be under way.
    messages = [f"quick {index}" for index in range(1, 301)]
    session.click(INPUT_BOX)
    before = time.time()
    type_and_enter(session, messages)
    wait_for(lambda: session.read_box(INPUT_BOX) == "", "the last send to empty the input box", timeout=60)
    after = time.time()
    history = session.read_box(HISTORY_BOX)
    check_history(history, [(m, before, after) for m in messages])
    check_alive_and_home(session)


def test_fifty_quick_shakes_between_sends(session):
    # A click on Shake, then a message and Enter, fifty times without waiting: the shakes come
    # while others are running and the sends while the window moves.
    session.click(INPUT_BOX)
    messages = []
    before = time.time()
    for index in range(1, 51):
        session.click(SHAKE_BUTTON)
        session.click(INPUT_BOX)
        message = f"between shakes {index}"
        type_and_enter(session, [message])
        messages.append(message)
    # A shake lasts a little over a second, and shakes asked for during one follow it: wait
    # until the window has stood still for two seconds before clicking into it again.
    frame = session.frame_window()
    counts = []

    def still():
        counts.append(len(session.moves.positions(frame)))
        return len(counts) > 20 and counts[-1] == counts[-21]

    wait_for(still, "the window to stand still after the shakes", timeout=100, interval=0.1)
    wait_for(lambda: session.read_box(INPUT_BOX) == "", "the last send", timeout=20)
    after = time.time()
    history = session.read_box(HISTORY_BOX)
    # The shake notes fall between the sends wherever the shakes ended; without them the
    # history is exactly the sends, in order.
    notes = history.count(SHAKE_NOTE)
    check(1 <= notes <= 50, f"{notes} shake notes")
    stripped = history.replace(SHAKE_NOTE, "")
    check_history(stripped, [(m, before, after) for m in messages])
    check_alive_and_home(session)


def test_ten_mib_line_pasted_and_sent(session):
    # 10 MiB of UTF-8, ASCII and Chinese, without a line break.
    unit = "0123456789abcdefghijklmnopqrstuvwxyz中文".encode("utf-8")
    line = (unit * (10 * 1024 * 1024 // len(unit) + 1))[: 10 * 1024 * 1024].decode("utf-8", "ignore")
    session.click(INPUT_BOX)
    session.paste(line)
    before = time.time()
    session.key("Return")
    # The title says the send is over; reading the boxes before that would wait on a busy
    # program.
    session.wait_title(SENT_TITLE, timeout=100)
    check_equal(session.read_box(INPUT_BOX), "", "input box after the send")
    after = time.time()
    check_history(session.read_box(HISTORY_BOX), [(line, before, after)])
    check_alive_and_home(session)


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
