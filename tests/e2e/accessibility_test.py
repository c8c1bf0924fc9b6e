#!/usr/bin/env python3
# End-to-end tests of the program as a screen reader meets it: the accessibility tree read over
# AT-SPI (roles, names, the history's text after a send, the message box), and the toolkit's own
# texts in Chinese under the C locale. Every test runs the program on a private D-Bus session bus,
# which starts the accessibility bus on demand. Each test_<name> is one ctest test.
#
# AT-SPI is read through GObject introspection (python3-gi, gir1.2-atspi-2.0), which lives in the
# system's Python: another interpreter first on the PATH hands over to it.

import os
import shutil
import subprocess
import sys
import time

try:
    import gi
    from gi.repository import GLib
except ImportError:
    _SYSTEM_PYTHON = "/usr/bin/python3"
    if os.path.exists(_SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(_SYSTEM_PYTHON):
        os.execv(_SYSTEM_PYTHON, [_SYSTEM_PYTHON, *sys.argv])
    raise

from harness import (
    DEFAULT_TIMEOUT,
    HISTORY_BOX,
    INPUT_BOX,
    SEND_BUTTON,
    WINDOW_TITLE,
    HarnessError,
    check,
    check_equal,
    run_tests,
    timestamps_between,
    wait_for,
)

Atspi = None  # imported once the private bus is known; libatspi connects when first used

SENT_TITLE = "发送成功！"
HISTORY_NAME = "聊天记录"
INPUT_NAME = "输入信息"
HINT = "回车键也可发送信息"
MESSAGE_BOX_TITLE = "信息："
EMPTY_INPUT_MESSAGE = "你还没有输入信息！"
OK_BUTTON = "确定"
MESSAGE_BOX_NODES = {("label", EMPTY_INPUT_MESSAGE), ("push button", OK_BUTTON)}
# The toolkit catalogue's own words, "撤消" for undo among them.
CONTEXT_MENU_WORDS = ("撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选")
# How long a context menu may take to be announced before it is opened again.
MENU_ANNOUNCEMENT_WAIT = 3.0

# Every named node of the chat window as (role, name), the frame itself included.
EXPECTED_NODES = {
    ("frame", WINDOW_TITLE),
    ("text", HISTORY_NAME),
    ("text", INPUT_NAME),
    ("push button", "抖一抖"),
    ("push button", "发送"),
    ("push button", "清空聊天记录"),
    ("label", HINT),
}


def prepare(session, test):
    start_private_bus(session)
    if test == "without_the_catalogue_the_toolkit_texts_stay_english":
        hide_the_catalogue(session)


def hide_the_catalogue(session):
    """Runs a copy of the program whose toolkit looks for its translations in an empty folder (a
    qt.conf beside the program names the folders); plug-ins stay where they are."""
    folder = os.path.join(session.artifacts, "without-catalogue")
    os.makedirs(os.path.join(folder, "translations"), exist_ok=True)
    plugins = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], check=True,
                             stdout=subprocess.PIPE, text=True).stdout.strip()
    with open(os.path.join(folder, "qt.conf"), "w", encoding="utf-8") as conf:
        conf.write(f"[Paths]\nPrefix={folder}\nPlugins={plugins}\nTranslations=translations\n")
    copy = os.path.join(folder, os.path.basename(session.binary))
    shutil.copy2(session.binary, copy)
    session.binary = copy


def start_private_bus(session):
    """Starts a D-Bus session bus of the test's own and points the program and this process at
    it; the toolkit is told to speak AT-SPI at once, without waiting for a screen reader to say
    it is there. The program runs under the C locale: its texts must not depend on the locale."""
    global Atspi
    bus = subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", "--",
         "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        env=session.env(),
        start_new_session=True,
    )
    session.keep_helper(bus)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise HarnessError("the private D-Bus session bus did not start")
    session.extra_env.update({
        "DBUS_SESSION_BUS_ADDRESS": address,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "LANG": "C",
        "LC_ALL": "C",
        "LANGUAGE": "",
    })
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["DISPLAY"] = session.display
    os.environ["XDG_RUNTIME_DIR"] = session.env()["XDG_RUNTIME_DIR"]
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi as atspi_module

    Atspi = atspi_module
    Atspi.init()


# -- reading the tree ---------------------------------------------------------------------------


def application(session):
    """The program's node on the accessibility bus, with caching off so every read is fresh."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        node = desktop.get_child_at_index(index)
        try:
            if node is not None and node.get_process_id() == session.program.pid:
                node.set_cache_mask(Atspi.Cache.NONE)
                return node
        except GLib.Error:
            continue  # an application that went away meanwhile
    return None


def children(node):
    result = []
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            result.append(child)
    return result


def describe(node):
    return (node.get_role_name(), node.get_name())


def walk(node, depth=0):
    """(depth, node) for the node and everything below it, depth first."""
    yield depth, node
    for child in children(node):
        yield from walk(child, depth + 1)


def named_nodes(root):
    """(role, name) of the root and of every node below it."""
    return {describe(node) for _, node in walk(root)}


def tree_text(node):
    return "\n".join(f"{'  ' * depth}{role} {name!r}" for depth, (role, name) in
                     ((d, describe(n)) for d, n in walk(node)))


def safely(read):
    """read(), or None while the program's tree is changing under the reader."""
    try:
        return read()
    except GLib.Error:
        return None


def top_levels(session):
    app = application(session)
    return children(app) if app is not None else []


def wait_top_level(session, role, condition=lambda node: True, what=None):
    def find():
        for node in top_levels(session):
            if node.get_role_name() == role and condition(node):
                return node
        return None

    return wait_for(lambda: safely(find), what or f"a top-level {role} on the accessibility bus")


def chat_frame(session, title=WINDOW_TITLE):
    return wait_top_level(session, "frame", lambda node: node.get_name() == title, f"the frame {title!r}")


def find_node(root, role, name):
    for _, node in walk(root):
        if describe(node) == (role, name):
            return node
    return None


def whole_text(node):
    """The text a node holds for reading (an edit box's content), or None when it has none."""
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def save_tree(session, root, name):
    text = tree_text(root)
    path = os.path.join(session.artifacts, f"{name}.txt")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text + "\n")
    print(f"accessibility tree ({path}):\n{text}", flush=True)
    return text


# -- the tests ----------------------------------------------------------------------------------


def test_the_window_and_its_controls_are_named_for_a_screen_reader(session):
    frame = chat_frame(session)

    def complete():
        nodes = named_nodes(frame)
        return EXPECTED_NODES <= nodes and nodes

    nodes = wait_for(lambda: safely(complete), "every control under its role and name")
    save_tree(session, application(session), "tree")
    check(not any(role == "filler" and not name for role, name in nodes),
          f"no nameless filler in the window: {sorted(nodes)}")


def test_the_history_reads_the_sent_message(session):
    chat_frame(session)
    session.click(INPUT_BOX)
    session.paste("你好，世界")
    sent_from = time.time()
    session.key("Return")
    frame = chat_frame(session, SENT_TITLE)
    sent_by = time.time()

    def history():
        node = find_node(frame, "text", HISTORY_NAME)
        return node is not None and whole_text(node)

    # The box turns multi-line at the send, so the name is looked for on the new box too.
    text = wait_for(lambda: safely(history), "the history box's text after the send")
    save_tree(session, application(session), "tree-after-send")
    entries = {f"禾禾：{stamp}\n\n你好，世界\n" for stamp in timestamps_between(sent_from, sent_by)}
    check(text in entries, f"the history reads one entry for the message: {text!r}")
    input_box = find_node(frame, "text", INPUT_NAME)
    check(input_box is not None, "the input box is still there under its name")
    check_equal(whole_text(input_box), "", "input box after the send")


def test_the_empty_send_message_box_is_an_alert_with_a_chinese_button(session):
    chat_frame(session)
    session.click(SEND_BUTTON)
    alert = wait_top_level(session, "alert", what="the message box as an alert")
    nodes = wait_for(lambda: safely(lambda: (found := named_nodes(alert)) >= MESSAGE_BOX_NODES and found),
                     f"the message and the button {OK_BUTTON!r} in the alert")
    save_tree(session, alert, "message-box-tree")
    session.screenshot("message-box")
    check_equal(alert.get_name(), MESSAGE_BOX_TITLE, "the alert's name")
    check("push button" not in {role for role, name in nodes - MESSAGE_BOX_NODES},
          f"no button but {OK_BUTTON!r}: {sorted(nodes)}")
    # What a user copies from the box carries the same button text.
    copied = session.copied("ctrl+c", what="the message box's text")
    check(OK_BUTTON in copied and EMPTY_INPUT_MESSAGE in copied, f"copy of the box: {copied!r}")
    session.key("Return")
    wait_for(lambda: safely(lambda: not any(n.get_role_name() == "alert" for n in top_levels(session))),
             "the alert to go away")


def test_without_the_catalogue_the_toolkit_texts_stay_english(session):
    chat_frame(session)
    session.click(SEND_BUTTON)
    alert = wait_top_level(session, "alert", what="the message box as an alert")
    english = {("label", EMPTY_INPUT_MESSAGE), ("push button", "OK")}
    wait_for(lambda: safely(lambda: named_nodes(alert) >= english),
             "the message and the toolkit's own button text in the alert")
    session.key("Return")
    wait_for(lambda: safely(lambda: not any(n.get_role_name() == "alert" for n in top_levels(session))),
             "the alert to go away")
    # Everything else works as before.
    session.click(INPUT_BOX)
    session.type_text("still here")
    session.key("Return")
    chat_frame(session, SENT_TITLE)


class ShownPopups:
    """Records the popup menus the program shows. The toolkit lists no popup among the
    application's children: a screen reader learns of one from the event that it is showing."""

    def __init__(self):
        self.menus = []
        self._listener = Atspi.EventListener.new(self._on_showing)
        self._listener.register("object:state-changed:showing")

    def _on_showing(self, event):
        if event.detail1 and safely(lambda: event.source.get_role_name()) == "popup menu":
            self.menus.append(event.source)

    def latest(self):
        """The popup shown last, once the events that have arrived are handled; or None."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        return self.menus[-1] if self.menus else None

    def close(self):
        self._listener.deregister("object:state-changed:showing")


def test_the_edit_boxes_context_menu_is_chinese(session):
    chat_frame(session)
    popups = ShownPopups()
    try:
        def menu_items():
            menu = popups.latest()
            if menu is None:
                return None
            return [node.get_name() for _, node in walk(menu) if node.get_role_name() == "menu item"]

        # The program learns of the new listener through the registry a moment later; a menu
        # shown before then is announced to nobody. A click beside the menu closes it unseen (and
        # only gives the history box the focus when there is none), and the menu is opened again.
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while True:
            session.click(INPUT_BOX, button=3)
            try:
                items = wait_for(lambda: safely(menu_items), "the context menu on the accessibility bus",
                                 timeout=min(MENU_ANNOUNCEMENT_WAIT, max(deadline - time.monotonic(), 0)))
                break
            except HarnessError:
                if time.monotonic() >= deadline:
                    raise
                session.click(HISTORY_BOX)
    finally:
        popups.close()
    session.screenshot("context-menu")
    joined = " | ".join(items)
    print(f"context menu items: {joined}", flush=True)
    for word in CONTEXT_MENU_WORDS:
        check(word in joined, f"{word!r} in the context menu: {joined}")


if __name__ == "__main__":
    sys.exit(run_tests(globals(), prepare=prepare))
