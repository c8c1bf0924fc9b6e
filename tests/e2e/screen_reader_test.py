#!/usr/bin/env python3
# End-to-end test of the program with a real screen reader: Orca runs on the test's private
# session bus with a debug log (speech output off: the log records every text it would speak),
# and the test sends, shakes and clears while the focus stays in the input box, then reads what
# Orca spoke. The same run records, through AT-SPI, what the history box reports when Clear
# empties it. Each test_<name> is one ctest test.

import os
import re
import sys
import time

import accessibility_test as a11y
from chat_actions_test import CLEARED_TITLE, EMPTY_INPUT_MESSAGE, SENDER, SENT_TITLE
from harness import (
    CLEAR_BUTTON,
    INPUT_BOX,
    SHAKE_BUTTON,
    check,
    run_tests,
    timestamps_between,
    wait_for,
)

HERE = os.path.dirname(os.path.abspath(__file__))
SHAKE_NOTE = "你抖了对方一下"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{")


def start_orca(session):
    """Orca with preferences of its own (its defaults) and a debug log; waits until it runs."""
    a11y.start_private_bus(session)
    run_orca(session)


def run_orca(session):
    """Orca on the session's bus, once that is up."""
    prefs = os.path.join(session.runtime_dir, "orca")
    os.makedirs(prefs, exist_ok=True)
    session.orca_log = os.path.join(session.artifacts, "orca-debug.txt")
    session.spawn(["/usr/bin/python3", os.path.join(HERE, "line_buffered_orca.py"), "--replace", "--user-prefs", prefs, "--disable", "speech",
                   "--debug-file", session.orca_log], "orca.log")
    wait_for(lambda: "Startup complete" in read_log(session), "Orca to start", timeout=60)


def read_log(session):
    if not os.path.exists(session.orca_log):
        return ""
    with open(session.orca_log, encoding="utf-8", errors="replace") as handle:
        return handle.read()


def spoken(session):
    """Every text Orca spoke so far, in order."""
    return SPOKEN.findall(read_log(session))


def wait_spoken(session, what, matches):
    """Waits until Orca has spoken a text for which matches(text) holds; returns it."""
    return wait_for(lambda: next((text for text in spoken(session) if matches(text)), None),
                    f"Orca to speak {what} (spoken: {spoken(session)[-8:]!r})")


def send_and_shake_and_hear_both(session):
    """Sends "hello" from the input box and shakes; Orca speaks the entry with its timestamp,
    the new title and the shake's note."""
    sent_from = time.time()
    session.type_text("hello")
    session.key("Return")
    entry = wait_spoken(session, "the new entry", lambda text: SENDER in text and "hello" in text)
    stamps = timestamps_between(sent_from, time.time())
    check(any(f"{SENDER}{stamp} hello" in entry for stamp in stamps), f"the entry as spoken: {entry!r}")
    wait_spoken(session, "the new title", lambda text: SENT_TITLE in text)

    session.click(SHAKE_BUTTON)
    wait_spoken(session, "the shake's note", lambda text: SHAKE_NOTE in text)


def clear_and_hear_the_title(session):
    """Clicks Clear; Orca speaks the title it gives."""
    before = len(spoken(session))
    session.click(CLEAR_BUTTON)
    wait_for(lambda: any(CLEARED_TITLE in text for text in spoken(session)[before:]),
             f"Orca to speak the title after Clear (spoken: {spoken(session)[-8:]!r})")


class Deletions:
    """The texts the history box reports deleted, from its text-changed:delete events."""

    def __init__(self):
        self.texts = []
        self._listener = a11y.Atspi.EventListener.new(self._on_delete)
        self._listener.register("object:text-changed:delete")

    def _on_delete(self, event):
        if a11y.safely(lambda: event.source.get_name()) == a11y.HISTORY_NAME:
            self.texts.append(event.any_data)

    def wait(self, what):
        def arrived():
            context = a11y.GLib.MainContext.default()
            while context.iteration(False):
                pass
            return self.texts
        return wait_for(arrived, what)

    def close(self):
        self._listener.deregister("object:text-changed:delete")


def test_orca_speaks_each_entry_the_shake_and_every_new_title_while_the_focus_stays(session):
    a11y.chat_frame(session)
    # The focus is in the input box; Orca has said so.
    wait_spoken(session, "the input box", lambda text: a11y.INPUT_NAME in text)
    send_and_shake_and_hear_both(session)

    deletions = Deletions()
    try:
        clear_and_hear_the_title(session)
        removed = deletions.wait("the history box's delete event")
    finally:
        deletions.close()
    # The whole history as it was, not as many spaces.
    check(any(SENDER in text and "hello" in text and SHAKE_NOTE in text for text in removed),
          f"the deleted text reported by the history box: {removed!r}")
    print("spoken:\n  " + "\n  ".join(spoken(session)), flush=True)


test_orca_speaks_each_entry_the_shake_and_every_new_title_while_the_focus_stays.prepare = start_orca


def start_bus_as_a_desktop_does(session):
    """The private session bus with the accessibility bus's launcher running and the status
    saying no assistive technology is wanted, as on a desktop where nobody has started a screen
    reader yet: the program is not told to speak AT-SPI regardless."""
    a11y.start_private_bus(session)
    del session.extra_env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"]


def test_orca_started_after_the_window_hears_entries_the_shake_titles_and_a_message_box(session):
    # Shown and in use before any screen reader runs: the program is not on the accessibility bus.
    session.type_text("before")
    session.key("Return")
    session.wait_title(SENT_TITLE)
    check(a11y.safely(lambda: a11y.application(session)) is None,
          "the program came onto the accessibility bus with no screen reader running")

    run_orca(session)

    def frame_on_the_bus():
        # The desktop's list of applications is kept up to date by the events this process
        # takes from its main loop.
        context = a11y.GLib.MainContext.default()
        while context.iteration(False):
            pass
        return a11y.safely(lambda: next((node for node in a11y.top_levels(session)
                                         if node.get_role_name() == "frame"), None))

    wait_for(frame_on_the_bus, "the program to come onto the accessibility bus")
    session.click(INPUT_BOX)
    send_and_shake_and_hear_both(session)
    clear_and_hear_the_title(session)

    # Two message boxes, each a window of its own, both the empty send's: the first after a click
    # into the input box, the second from the keyboard alone once the chat window has the keyboard
    # back. Orca takes a click for a sign of which window is active: when it gets to a click only
    # after the window that the click opened has been activated, it makes that window its active
    # window without a word and then passes over the window's own activation, so a box opened
    # within moments of a click can go unspoken (the registry reports clicks late, and Orca falls
    # behind while it learns a program it has just met). No click comes before the second box.
    for which in ("first", "second"):
        before = len(spoken(session))
        if which == "first":
            session.click(INPUT_BOX)
        else:
            wait_for(lambda: session.active_window() == session.window, "the chat window to be active again")
        session.key("Return")
        wait_for(lambda: any(EMPTY_INPUT_MESSAGE in text for text in spoken(session)[before:]),
                 f"Orca to speak the {which} message box (spoken: {spoken(session)[-8:]!r})")
        check(any("信息：" in text for text in spoken(session)[before:]),
              f"the {which} box's title spoken: {spoken(session)[before:]!r}")
        a11y.wait_top_level(session, "alert", what=f"the {which} message box")
        session.key("Return")
        wait_for(lambda: a11y.safely(lambda: not any(n.get_role_name() == "alert" for n in a11y.top_levels(session))),
                 f"the {which} message box to close")
    print("spoken:\n  " + "\n  ".join(spoken(session)), flush=True)


test_orca_started_after_the_window_hears_entries_the_shake_titles_and_a_message_box.prepare = start_bus_as_a_desktop_does


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
