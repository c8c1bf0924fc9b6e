#!/usr/bin/env python3
# End-to-end tests of what a screen reader finds in the Windows program under Wine, asked from
# another process through the system's accessibility interface (MSAA) as a screen reader asks
# (the client is tests/windows/msaa_client.cpp, named by HEHE_MSAA_CLIENT). The Linux build's counterpart, over
# AT-SPI, is accessibility_test.py. Each test_<name> is one ctest test.

import os
import subprocess
import sys

from harness import (
    DEFAULT_TIMEOUT,
    check,
    check_equal,
    run_tests,
    wait_for,
)

SENT_TITLE = "发送成功！"
SENDER = "禾禾："
HISTORY_NAME = "聊天记录"
INPUT_NAME = "输入信息"
ROLE_SYSTEM_TEXT = 42


def accessible_children(session):
    """(role, name, value) of every child window of the chat window, as the client reads them."""
    client = os.environ["HEHE_MSAA_CLIENT"]
    result = subprocess.run(["wine", client], env=session.env(), capture_output=True,
                            timeout=DEFAULT_TIMEOUT * 4)
    check_equal(result.returncode, 0, f"the accessibility client's exit code ({result.stderr!r})")
    children = []
    for line in result.stdout.decode("utf-8", "surrogateescape").splitlines():
        role, name, value = line.split("\t", 2)
        children.append((int(role), name, value.replace("\\n", "\n").replace("\\t", "\t")))
    return children


def named(children, name):
    found = [child for child in children if child[1] == name]
    check_equal(len(found), 1, f"controls named {name!r} among {children!r}")
    return found[0]


def test_the_history_box_is_a_named_text_box_with_the_sent_message(session):
    session.type_text("hello there")
    session.key("Return")
    session.wait_title(SENT_TITLE)

    def history_holds_the_message():
        role, _, value = named(accessible_children(session), HISTORY_NAME)
        return (role, value) if value.endswith("\nhello there\n") else None

    role, value = wait_for(history_holds_the_message, "the history's value to hold the message")
    check_equal(role, ROLE_SYSTEM_TEXT, "the history box's role")
    check(value.startswith(SENDER), f"the history's value starts with the sender: {value!r}")
    role, _, value = named(accessible_children(session), INPUT_NAME)
    check_equal(role, ROLE_SYSTEM_TEXT, "the input box's role")
    check_equal(value, "", "the input box's value after the send")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
