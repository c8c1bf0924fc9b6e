#!/usr/bin/env python3
# End-to-end tests of faults found by trying the program from outside: closing right after the
# first send or clear, large pastes, pasting nothing, keys typed while a send runs or a context
# menu is open, characters at the edges of the text conversion, a screen without a mode, and the
# window's life without a window manager or at another client's hands.
# Each test_<name> is one ctest test (tests/e2e/CMakeLists.txt).

import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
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


def test_a_mebibyte_paragraph_of_words_is_sent_and_the_history_holds_it_whole(session):
    # One paragraph of ordinary words, wrapped at the box's width: the Windows program's history
    # box once took minutes to lay out such a paragraph (its time grew with the square of the
    # length) and the window froze meanwhile.
    words = []
    size = 0
    index = 0
    while size < 1024 * 1024:
        word = f"word{index:06d} "
        words.append(word)
        size += len(word)
        index += 1
    message = "".join(words)[: 1024 * 1024 - 1] + "Z"
    paste_large(session, message[:-1])
    session.type_text("Z")
    sent = time.monotonic()
    session.key("Return")
    session.wait_title(SENT_TITLE, timeout=90)
    print(f"1 MiB paragraph: the title changed {time.monotonic() - sent:.1f} s after Enter", flush=True)
    history = session.read_box(HISTORY_BOX)
    check(history.startswith(SENDER), f"the history's first entry: {history[:80]!r}")
    body = history[history.index("\n\n") + 2 :]
    check(body == message + "\n", f"the paragraph in the history: {len(body)} characters, "
          f"starting {body[:40]!r}, ending {body[-40:]!r}")


@linux_only("the X selection and the middle button")
def test_a_large_selection_pasted_with_the_middle_button_is_one_undo_step(session):
    text = "m" * 100_000
    owner = subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", "xclip", "-quiet", "-selection", "primary", "-i"],
                             env=session.env(), stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    session.keep_helper(owner)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    wait_for(lambda: subprocess.run(["xclip", "-o", "-selection", "primary"], env=session.env(), capture_output=True,
                                    timeout=20).stdout == text.encode() or None, "the selection to hold the text")
    session.type_text("ab")
    session.click(INPUT_BOX, button=2)
    # Read by copying alone: reading by typing would add undo steps of its own.
    check(session.copied("ctrl+a", "ctrl+c") == "ab" + text, "the pasted selection after the typed text")
    session.key("ctrl+z")
    check_equal(session.copied("ctrl+a", "ctrl+c"), "ab", "the input box after one undo")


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
    # The toolkit divides by the factor: at 0 the window never showed, at -1 it was 1 x 1, and at
    # 1e-9 the screen's size overflowed.
    session.start_display()
    for index, factor in enumerate(("0", "-1", "nan", "1e-9")):
        if index:
            session.key("Escape")
            check_equal(session.wait_exit(), 0, f"exit code (QT_SCALE_FACTOR={session.extra_env['QT_SCALE_FACTOR']})")
        session.extra_env["QT_SCALE_FACTOR"] = factor
        # start() waits for the window's usual outer size.
        session.start()
        log = "program.log" if index == 0 else f"program-{index + 1}.log"
        with open(os.path.join(session.artifacts, log), "rb") as handle:
            lines = handle.read().decode("utf-8", "replace").splitlines()
        check_equal(lines, [f"hehe-chat: ignoring QT_SCALE_FACTOR={factor}: a scale factor must be a number from 0.01 to 100"],
                    f"the program's output with QT_SCALE_FACTOR={factor}")


@linux_only("a Linux locale")
def test_a_gbk_locale_sends_and_ends_cleanly(session):
    # Run by the sanitized build, the leak check at the end covers what Xlib keeps for the
    # locale's character sets.
    session.type_text("hi")
    session.key("Return")
    session.wait_title(SENT_TITLE)
    check_equal(history_messages(session.read_box(HISTORY_BOX)), ["hi"], "the history")


def _gbk_locale(session):
    # The locale is made for the test alone, in the session's folder.
    path = os.path.join(session.runtime_dir, "locale")
    os.makedirs(path, exist_ok=True)
    subprocess.run(["localedef", "-i", "zh_CN", "-f", "GBK", os.path.join(path, "zh_CN.GBK")],
                   check=True, capture_output=True, timeout=120)
    session.program_env.update({"LOCPATH": path, "LANG": "zh_CN.GBK", "LC_ALL": ""})


test_a_gbk_locale_sends_and_ends_cleanly.prepare = _gbk_locale


# -- out of resources ---------------------------------------------------------------------------


NOBODY = 65534


def _sanitized(session):
    """Whether the program is the sanitized build, whose shadow memory alone is far beyond any
    limit on address space a test can set."""
    with open(session.binary, "rb") as handle:
        return b"__asan_init" in handle.read()


def _copy_for_another_user(session, folder):
    """The program copied into `folder` (owned by the other user), with the sanitizers' suppression
    files when it is the sanitized build, and the environment that names the copies: the checkout
    may lie in a folder that no other user can enter. Returns the copy's path and the
    environment."""
    binary = shutil.copy2(session.binary, folder)
    os.chmod(binary, 0o755)
    env = {}
    if _sanitized(session):
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sanitizers")
        for name, variable in (("ubsan.supp", "UBSAN_OPTIONS"), ("lsan.supp", "LSAN_OPTIONS")):
            copy = shutil.copy2(os.path.join(suppressions, name), folder)
            os.chmod(copy, 0o644)
            env[variable] = f"suppressions={copy}"
    return binary, env


def _run_limited(session, name, prefix, preexec=None, env=None, binary=None):
    """Starts the program (or `binary`) under a resource limit and lets it run as far as it can:
    it either ends at once, or shows its window and then sends a message. Returns its exit code,
    or None when it runs on (a SIGTERM must then end it), and its output."""
    log_path = os.path.join(session.artifacts, f"{name}.log")
    with open(log_path, "wb") as log:
        session.program = subprocess.Popen(
            [*prefix, binary or session.binary], env={**session.env(), **(env or {})}, preexec_fn=preexec,
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    process = session.program
    try:
        wait_for(lambda: process.poll() is not None or session.program_windows(), f"{name}: an end or a window", timeout=60)
        if process.poll() is None:
            session.window = session.program_windows()[0]
            wait_for(lambda: session.active_window() == session.window, f"{name}: the window to get the focus")
            session.type_text("hi")
            session.key("Return")
            wait_for(lambda: process.poll() is not None or session.title() == SENT_TITLE, f"{name}: an end or the send", timeout=60)
        code = process.poll()
        if code is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(20)
            except subprocess.TimeoutExpired:
                raise AssertionError(f"{name}: the program did not end within 20 s of SIGTERM") from None
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    with open(log_path, "rb") as handle:
        return code, handle.read().decode("utf-8", "replace")


def _check_ended_in_one_line(name, code, output, start):
    lines = [line for line in output.splitlines() if line]
    check_equal(code, 1, f"{name}: exit code (output {output!r})")
    check_equal(len(lines), 1, f"{name}: lines of output: {output!r}")
    check(lines[0].startswith(start), f"{name}: the line {lines[0]!r}")


@linux_only("resource limits of a Linux process, and a user of its own")
@starts_itself
def test_without_threads_the_program_ends_in_one_line_instead_of_hanging(session):
    # It printed the toolkit's complaint and then waited for ever: at start-up for the session
    # bus's thread, or at the first send for a thread that fills the window's background.
    session.start_display()
    thread_line = "hehe-chat: cannot start a thread"

    def address_space():
        resource.setrlimit(resource.RLIMIT_AS, (100_000 * 1024, 100_000 * 1024))

    if _sanitized(session):
        print("100,000 KB of address space: not tried with the sanitized build", flush=True)
    else:
        code, output = _run_limited(session, "address-space", ["setpriv", "--pdeathsig", "KILL", "--"],
                                    preexec=address_space)
        _check_ended_in_one_line("100,000 KB of address space", code, output, thread_line)

    # The process limit counts the user's processes and threads; root is not bound by it.
    runtime = tempfile.mkdtemp(prefix="hehe-e2e-nobody-")
    try:
        os.chown(runtime, NOBODY, NOBODY)
        binary, env = _copy_for_another_user(session, runtime)
        env["XDG_RUNTIME_DIR"] = runtime
        for limit in range(1, 6):
            name = f"process limit {limit}"
            prefix = ["setpriv", "--pdeathsig", "KILL", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                      "--", "prlimit", f"--nproc={limit}"]
            code, output = _run_limited(session, f"nproc-{limit}", prefix, env=env, binary=binary)
            print(f"{name}: exit code {code}, output {output!r}", flush=True)
            if code is not None:
                _check_ended_in_one_line(name, code, output, thread_line)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


@linux_only("a limit on a Linux process's address space")
@starts_itself
def test_a_paste_beyond_the_memory_limit_ends_in_the_fatal_report(session):
    # The toolkit's exception for memory it could not get ended the program with SIGABRT and no
    # word; the history was lost without a report.
    if _sanitized(session):
        print("not tried with the sanitized build: its shadow memory is beyond the limit", flush=True)
        return
    session.start_display()
    limit = 600_000 * 1024

    def address_space():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    session.program = _spawn_with(session, address_space)
    session.window = wait_for(lambda: session.program_windows() or None, "the program's window", timeout=30)[0]
    wait_for(lambda: session.active_window() == session.window, "the window to get the focus")
    session.set_clipboard("y" * 150_000_000)
    session.key("ctrl+v")
    session.wait_window_titled("错误", timeout=120)
    session.key("Return")
    check_equal(session.wait_exit(), 255, "exit code after the fatal report")


def _spawn_with(session, preexec):
    log = open(os.path.join(session.artifacts, "program.log"), "wb")
    session._logs.append(log)
    return subprocess.Popen(["setpriv", "--pdeathsig", "KILL", "--", session.binary], env=session.env(),
                            preexec_fn=preexec, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                            start_new_session=True)


@linux_only("the depth of the X screen: the Windows program draws through the system")
@starts_itself
def test_on_an_8_bit_screen_the_program_ends_in_one_line(session):
    # The toolkit paints nothing at this depth, and the caret's drawing then crashed the program.
    session.start_display(window_manager=False, depth=8)
    result = subprocess.run([session.binary], env=session.env(), stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    _check_ended_in_one_line("8-bit screen", result.returncode, result.stderr.decode("utf-8", "replace"),
                             "hehe-chat: cannot draw on a screen of 8 bits per pixel")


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
