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
from chat_actions_test import CLEARED_TITLE, SENDER, SENT_TITLE
from harness import (
    CLEAR_BUTTON,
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
    sent_from = time.time()
    session.type_text("hello")
    session.key("Return")
    entry = wait_spoken(session, "the new entry", lambda text: SENDER in text and "hello" in text)
    stamps = timestamps_between(sent_from, time.time())
    check(any(f"{SENDER}{stamp} hello" in entry for stamp in stamps), f"the entry as spoken: {entry!r}")
    wait_spoken(session, "the new title", lambda text: SENT_TITLE in text)

    session.click(SHAKE_BUTTON)
    wait_spoken(session, "the shake's note", lambda text: SHAKE_NOTE in text)

    deletions = Deletions()
    try:
        before = len(spoken(session))
        session.click(CLEAR_BUTTON)
        wait_for(lambda: any(CLEARED_TITLE in text for text in spoken(session)[before:]),
                 f"Orca to speak the title after Clear (spoken: {spoken(session)[-8:]!r})")
        removed = deletions.wait("the history box's delete event")
    finally:
        deletions.close()
    # The whole history as it was, not as many spaces.
    check(any(SENDER in text and "hello" in text and SHAKE_NOTE in text for text in removed),
          f"the deleted text reported by the history box: {removed!r}")
    print("spoken:\n  " + "\n  ".join(spoken(session)), flush=True)


test_orca_speaks_each_entry_the_shake_and_every_new_title_while_the_focus_stays.prepare = start_orca


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
