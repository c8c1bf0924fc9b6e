#!/usr/bin/env python3
# End-to-end tests of what the desktop around the program can do to it: the X server going away,
# the window manager dying, being replaced or missing altogether, the signals a session sends
# when it ends, and no display at all. Each test_<name> is one ctest test.

import os
import signal
import subprocess
import sys
import time

from chat_actions_test import SHAKE_NOTE
from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    SHAKE_BUTTON,
    check,
    check_equal,
    run_tests,
    starts_itself,
    wait_for,
)

# Where openbox centres the 375 x 345 frame on the 1024 x 768 screen; without a window manager
# the window has no frame and its client area is placed there.
HOME = (324, 211, 375, 345)


def square_from(x, y):
    return [(x + 4, y), (x + 4, y + 4), (x, y + 4), (x, y)]


def start_shake(session):
    frame = session.frame_window()
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    check(session.moves.wait(lambda: session.moves.positions(frame, since), 20), "the shake never moved the window")
    return frame, since


def check_gone_with_one_line(session, what):
    """The program ended promptly, non-zero, without a crash, with one line on its output."""
    code = session.wait_exit(timeout=10)
    check(code > 0, f"exit code after {what}: {code} (negative: killed by a signal)")
    lines = [line for line in session.program_log().splitlines() if line.strip()]
    check(len(lines) == 1, f"one line of output after {what}, got {lines!r}")
    return lines[0]


def test_x_server_going_away_while_idle_ends_the_program(session):
    session.xvfb.kill()
    check_gone_with_one_line(session, "the X server went away")


def test_x_server_going_away_during_a_shake_ends_the_program(session):
    start_shake(session)
    session.xvfb.kill()
    check_gone_with_one_line(session, "the X server went away during a shake")


def test_window_manager_killed_during_a_shake(session):
    client_home = session.x.translate(session.window)
    frame, since = start_shake(session)
    session.openbox.kill()
    session.openbox.wait()
    # openbox gone, the window is a child of the root again, at the place of its client area.
    wait_for(lambda: session.frame_window() == session.window, "the window to lose its frame")
    wait_for(lambda: session.x.translate(session.window) == client_home, "the window back home")
    session.wait_until_still()
    wait_for(lambda: session.read_box(HISTORY_BOX) == SHAKE_NOTE, "the shake to end with its note")
    check(session.running(), "the program is still running")
    # Moves before openbox died were its frame's, those after the window's own; together they
    # visit every place of the shake once the offsets are undone.
    places = session.moves.positions(frame, since) + session.moves.positions(session.window, since)
    check(len(places) >= 28 - 4, f"{len(places)} places visited: {places}")
    # The frame is gone, and the client area ends where it was before the shake.
    check_equal(session.x.translate(session.window), client_home, "the client area after the shake")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc without a window manager")


def test_window_manager_replaced_during_a_shake(session):
    frame, since = start_shake(session)
    session.start_window_manager(replace=True)
    wait_for(lambda: session.frame_rect() == HOME, "the window back home")
    session.wait_until_still()
    wait_for(lambda: session.read_box(HISTORY_BOX) == SHAKE_NOTE, "the shake to end with its note")
    check(session.running(), "the program is still running")
    wait_for(lambda: session.frame_rect() == HOME, f"the window at home {HOME} (now {session.frame_rect()})")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc")


def test_two_quick_window_manager_replacements_keep_the_outer_size(session):
    # Each replacement takes the window out of its frame and frames it again. When the second came
    # quickly, the size asked for under the first was lost and the client area kept the size it
    # has without a frame, 2 x 21 pixels too large.
    managers = [session.openbox]
    for _ in range(2):
        session.start_window_manager(replace=True)
        managers.append(session.openbox)

    def client_base(window):
        # Resource ids carry their client's base in the bits above the server's id mask.
        return window & ~0x1FFFFF

    def framed_by_the_last_manager():
        running = [manager for manager in managers if manager.poll() is None]
        supporting = session.x.get_cardinals(session.x.root, "_NET_SUPPORTING_WM_CHECK")
        frame = session.frame_window()
        return (len(running) == 1 and supporting and frame != session.window
                and client_base(frame) == client_base(supporting[0]))

    wait_for(framed_by_the_last_manager, "one window manager left, framing the window")

    def outer_size():
        left, right, top, bottom = session.x.get_cardinals(session.window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
        _, _, width, height, _ = session.x.get_geometry(session.window)
        return (width + left + right, height + top + bottom)

    wait_for(lambda: outer_size() == HOME[2:], f"the outer size {HOME[2:]} (now {outer_size()})")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc")


@starts_itself
def test_without_a_window_manager(session):
    session.start_display(window_manager=False)
    session.start()
    wait_for(lambda: session.frame_rect() == HOME, f"the window at {HOME} (now {session.frame_rect()})")
    x, y, _, _ = HOME
    # The recorder stamps an event when its thread reads it, which on a loaded machine can be
    # well after the event: let it read the window's arrival at its place before the click, so
    # that no report from before the shake is stamped after it.
    session.moves.wait(lambda: session.moves.positions(session.window)[-1:] == [(x, y)], 10)
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    session.moves.wait(lambda: len(session.moves.positions(session.window, since)) >= 28, 30)
    check_equal(session.moves.positions(session.window, since), square_from(x, y) * 7, "places of the shake")
    session.wait_until_still()
    wait_for(lambda: session.read_box(HISTORY_BOX) == SHAKE_NOTE, "the shake note")
    check_equal(session.frame_rect(), HOME, "the window after the shake")
    session.click(INPUT_BOX)
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc")
    # Alt+F4 closes it as well, with no window manager to take the key.
    session.start()
    session.click(INPUT_BOX)
    session.key("alt+F4")
    check_equal(session.wait_exit(), 0, "exit code after Alt+F4 without a window manager")
    # Destroying the window from outside ends the program as closing it does.
    session.start()
    session._xdotool("windowclose", str(session.window))
    check_equal(session.wait_exit(), 0, "exit code after xdotool windowclose")
    # Cutting its connection to the X server ends it too, without a crash.
    session.start()
    session._xdotool("windowkill", str(session.window))
    check(session.wait_exit() > 0, "exit code after its connection was killed")


@starts_itself
def test_termination_signals_close_the_window_and_exit_with_zero(session):
    session.start_display()
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        name = signal.Signals(signum).name
        session.start()
        session.program.send_signal(signum)
        check_equal(session.wait_exit(timeout=10), 0, f"exit code after {name}")
        check_equal(session.sanitizer_findings(), [], f"sanitizer findings after {name}")


@starts_itself
def test_termination_signal_during_a_shake_and_with_a_message_box_open(session):
    session.start_display()
    session.start()
    start_shake(session)
    session.program.send_signal(signal.SIGTERM)
    check_equal(session.wait_exit(timeout=10), 0, "exit code after SIGTERM during a shake")

    session.start()
    session.key("Return")  # the input box is empty: a message box
    wait_for(lambda: len(session.program_windows()) == 2, "the message box")
    session.program.send_signal(signal.SIGHUP)
    check_equal(session.wait_exit(timeout=10), 0, "exit code after SIGHUP with a message box open")


@starts_itself
def test_no_display_ends_with_one_line_and_no_crash(session):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env["QT_QPA_PLATFORM"] = "xcb"
    result = subprocess.run([session.binary], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
    output = (result.stdout + result.stderr).decode("utf-8", "replace")
    check(result.returncode > 0, f"exit code without a display: {result.returncode} (negative: killed by a signal); output {output!r}")
    lines = [line for line in output.splitlines() if line.strip()]
    check(len(lines) == 1, f"one line of output without a display, got {lines!r}")


@starts_itself
def test_no_display_lines_name_exactly_the_window_systems_tried(session):
    # (environment, what the one line says, what it must not say)
    rows = [
        # The X11 platform chosen: a Wayland display that was never tried is not blamed.
        ({"QT_QPA_PLATFORM": "xcb", "WAYLAND_DISPLAY": "wayland-nothing-here", "XDG_RUNTIME_DIR": session.runtime_dir},
         "DISPLAY is not set", "wayland"),
        # Without XDG_RUNTIME_DIR the Wayland library cannot connect and would say so in a line of
        # its own: it is not tried.
        ({"WAYLAND_DISPLAY": "wayland-nothing-here"}, "DISPLAY is not set", "XDG_RUNTIME_DIR"),
        ({"WAYLAND_DISPLAY": "wayland-nothing-here", "XDG_RUNTIME_DIR": session.runtime_dir},
         'the Wayland display "wayland-nothing-here" cannot be reached', None),
        # The Wayland platform chosen: DISPLAY is not blamed.
        ({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-nothing-here", "XDG_RUNTIME_DIR": session.runtime_dir},
         'the Wayland display "wayland-nothing-here" cannot be reached', "DISPLAY is"),
    ]
    for variables, says, not_says in rows:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
        env.update(variables)
        result = subprocess.run([session.binary], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        output = (result.stdout + result.stderr).decode("utf-8", "replace")
        lines = [line for line in output.splitlines() if line.strip()]
        check_equal(result.returncode, 1, f"exit code with {variables} (output {output!r})")
        check(len(lines) == 1, f"one line of output with {variables}, got {lines!r}")
        check(lines[0].startswith("hehe-chat: cannot open the display") and says in lines[0]
              and (not_says is None or not_says not in lines[0]),
              f"with {variables} the line says {says!r} and not {not_says!r}: {lines[0]!r}")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
