#!/usr/bin/env python3
# End-to-end harness: runs the real program on a private Xvfb display with openbox as the
# window manager, drives it with xdotool, reads it back through the clipboard (xclip), window
# properties and geometry, and the exit code. Python standard library only.
#
# As a module it gives the test files a Session and run_tests(); as a script it serves the run
# script: `harness.py serve --binary PATH --screenshot PATH` shows the program on a private
# display until Ctrl+C.

import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wine_prefix  # noqa: E402
import x11_client  # noqa: E402

SCREEN_WIDTH = 1024
SCREEN_HEIGHT = 768

# Generous: the tests share a slow two-core machine with builds and other tests.
DEFAULT_TIMEOUT = 20.0
POLL_INTERVAL = 0.05

WINDOW_TITLE = "禾禾聊天窗口"
WINDOW_OUTER_SIZE = (375, 345)

# Centres of the controls in the window's client area, where a click lands on them.
HISTORY_BOX = (184, 116)
INPUT_BOX = (184, 288)
SEND_BUTTON = (312, 241)
CLEAR_BUTTON = (55, 242)
SHAKE_BUTTON = (245, 242)

# Typed at the end of a box before it is copied, so that an empty box still gives a copy and a
# copy that has arrived can be told from the clipboard's previous content.
READ_MARKER = "~"

# -- the Windows program under Wine ------------------------------------------------------------
# A binary whose name ends in .exe is the Windows build: the session starts it with Wine in a
# private prefix (wine_prefix.py) that is made once per run and reused by every test of the run,
# and ends the Wine server with the session, so that the next session's clipboard works.
WINE_BINARY_SUFFIX = ".exe"
# Where the client area begins in the Windows window at 96 dots per inch: inside the dialog
# frame (3 pixels) and below the caption (19 pixels). With Wine drawing the frame itself, the X
# window is the whole Windows window, so clicks in client coordinates are moved by this.
WINE_CLIENT_ORIGIN = (3, 22)
# Wine learns of a new clipboard owner through an event on its own X connection; its clipboard
# thread then asks the owner for its formats and replaces the Windows clipboard's contents with
# them. Until that is done a Ctrl+V pastes what Wine held before, and once it is done it
# overwrites whatever the program copied in the meantime. So the session gives Wine this long
# after a text to be pasted is set...
WINE_CLIPBOARD_SETTLE = 0.5
# ...and copies again what has not reached the clipboard after this long (copying the same
# selection twice changes nothing in the program). On a loaded machine Wine's clipboard thread has
# also been seen to sleep through the program's copies, every one of them put on the Windows
# clipboard and none offered to X, until something happened on its own X connection: each new
# attempt first gives the clipboard a new outside owner, which wakes it.
WINE_COPY_RETRY = 2.0
# Exit code of a test that does not apply to the build under test (ctest's SKIP_RETURN_CODE).
SKIPPED_EXIT_CODE = 77

# How AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer begin their reports.
SANITIZER_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


class HarnessError(Exception):
    pass


# -- stopping on a signal ---------------------------------------------------------------------
# The handlers only note the signal; the waits below look at the note and stop there. A handler
# that raised could interrupt the subprocess module while it holds a lock of its own (inside
# poll(), say), and the clean-up would then wait for that lock for ever.

_stop_signal = None


class _Stop(Exception):
    pass


def _note_stop(signum, _frame):
    global _stop_signal
    _stop_signal = signum


def stop_on_signals(signals):
    """Has these signals stop the harness at its next wait instead of wherever they arrive."""
    for signum in signals:
        signal.signal(signum, _note_stop)


def check_stop():
    """Raises _Stop once one of the signals given to stop_on_signals has arrived."""
    if _stop_signal is not None:
        raise _Stop(f"stopped by signal {_stop_signal}")


def wait_for(condition, what, timeout=DEFAULT_TIMEOUT, interval=POLL_INTERVAL):
    """Polls condition() until it returns something truthy, which is returned; raises with the
    last value seen once the deadline has passed, or _Stop once a stop signal has arrived."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        check_stop()
        last = condition()
        if last:
            return last
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:.0f} s waiting for {what} (last seen: {last!r})")
        time.sleep(interval)


def format_timestamp(moment):
    """The program's timestamp text of a local time (time.struct_time): the date in Chinese
    date words, then the time with trailing zero fields left out."""
    date = f"{moment.tm_year}年{moment.tm_mon}月{moment.tm_mday}日"
    hour, minute, second = moment.tm_hour, moment.tm_min, moment.tm_sec
    if second:
        return date + f"{hour}时{minute}分{second}秒"
    if minute:
        return date + f"{hour}时{minute}分"
    if hour:
        return date + f"{hour}时"
    return date


def timestamps_between(start, end, slack=1):
    """The timestamp texts of every whole second from start - slack to end + slack (epoch
    seconds), for checking a time taken somewhere in between."""
    return {format_timestamp(time.localtime(s)) for s in range(int(start) - slack, int(end) + slack + 1)}


def _spawn(command, log=None, env=None, stdin=None):
    # The child dies with the harness even when the harness itself is killed (a ctest timeout
    # sends SIGKILL), and gets a session of its own so that Ctrl+C reaches only the harness,
    # which then shuts everything down in order.
    return subprocess.Popen(
        ["setpriv", "--pdeathsig", "KILL", "--", *command],
        stdin=stdin if stdin is not None else subprocess.DEVNULL,
        stdout=log if log is not None else subprocess.DEVNULL,
        stderr=subprocess.STDOUT if log is not None else subprocess.DEVNULL,
        env=env,
        start_new_session=True,
    )


def _stop(process, grace=5.0):
    if process is None or process.poll() is not None:
        return
    try:
        process.terminate()
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    except ProcessLookupError:
        pass


class Session:
    """One private X server with openbox and, once started, the program under test."""

    def __init__(self, binary, artifacts, program_env=None):
        self.binary = os.path.abspath(binary)
        # Variables for the program alone, not for the X server or the window manager.
        self.program_env = dict(program_env or {})
        self.artifacts = os.path.abspath(artifacts)
        os.makedirs(self.artifacts, exist_ok=True)
        self._runtime_dir = tempfile.mkdtemp(prefix="hehe-e2e-")
        os.chmod(self._runtime_dir, 0o700)
        self._logs = []
        self._helpers = []
        self.xvfb = None
        self.openbox = None
        self.program = None
        self.display = None
        self.x = None
        self.moves = None
        self.window = None
        # Added to the environment of everything the session starts after it is set: a test
        # gives the program a desktop theme, a scale factor or an input method with it.
        self.extra_env = {}
        # The outer size start() waits for; None waits for any size that holds still.
        self.outer_size = WINDOW_OUTER_SIZE
        self._starts = 0
        self.wine = self.binary.endswith(WINE_BINARY_SUFFIX)
        self.wine_prefix = os.environ.get("HEHE_WINE_PREFIX") or os.path.join(
            os.path.dirname(self.binary), "wine-prefix")

    # -- life cycle -------------------------------------------------------------------------

    def _log(self, name):
        handle = open(os.path.join(self.artifacts, name), "wb")
        self._logs.append(handle)
        return handle

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["XDG_RUNTIME_DIR"] = self._runtime_dir
        env["QT_QPA_PLATFORM"] = "xcb"
        # openbox reads its settings from here first: an empty folder makes it take the
        # system's defaults, whatever the user's own configuration says.
        env["XDG_CONFIG_HOME"] = self.config_home
        if self.wine:
            env.update(self._wine_env())
        env.update(self.extra_env)
        return env

    def _wine_env(self):
        return {
            "WINEPREFIX": self.wine_prefix,
            "WINEDEBUG": "-all",
            # Neither the .NET nor the HTML runtime is needed; installing them would ask on screen.
            "WINEDLLOVERRIDES": "mscoree,mshtml=",
        }

    @property
    def config_home(self):
        """The session's private XDG_CONFIG_HOME, empty until a test writes settings there."""
        return os.path.join(self._runtime_dir, "config")

    @property
    def runtime_dir(self):
        """A private folder (mode 0700) that lives as long as the session."""
        return self._runtime_dir

    def spawn(self, command, log_name):
        """Starts a helper process with the session's environment, its output going to
        <artifacts>/<log_name>; it is stopped when the session closes."""
        process = _spawn(command, log=self._log(log_name), env=self.env())
        self._helpers.append(process)
        return process

    def start_display(self, window_manager=True, depth=24):
        """Starts the X server, its screen `depth` bits per pixel, and, unless window_manager is
        False, openbox on it."""
        read_end, write_end = os.pipe()
        try:
            command = [
                "Xvfb",
                "-displayfd", str(write_end),
                "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x{depth}",
                "-noreset",
                "-nolisten", "tcp",
            ]
            self.xvfb = subprocess.Popen(
                ["setpriv", "--pdeathsig", "KILL", "--", *command],
                pass_fds=[write_end],
                stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL,
                stderr=self._log("xvfb.log"),
                start_new_session=True,
            )
            os.close(write_end)
            write_end = None
            # Xvfb writes the number of the display it took once it accepts connections.
            number = b""
            deadline = time.monotonic() + DEFAULT_TIMEOUT
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.xvfb.poll() is not None:
                    raise HarnessError("Xvfb did not start (see xvfb.log)")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise HarnessError("Xvfb exited before reporting its display (see xvfb.log)")
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.x = x11_client.Connection(self.display)
        os.makedirs(os.path.join(self._runtime_dir, "config"), exist_ok=True)
        if window_manager:
            self.start_window_manager()
        self.moves = x11_client.MoveRecorder(self.display)

    def start_window_manager(self, replace=False):
        """Starts openbox (taking over from a running window manager when replace is True) and
        waits until it manages windows."""
        command = ["openbox", "--sm-disable"] + (["--replace"] if replace else [])
        previous = self.openbox
        self.openbox = _spawn(command, log=self._log("openbox.log"), env=self.env())
        if previous is not None:
            self._helpers.append(previous)
        if not replace:
            self._wait_for_window_manager()

    def _wait_for_window_manager(self):
        # openbox announces itself before it manages windows, and a window mapped in between is
        # never framed: map probe windows until one gets reparented into a frame.
        wait_for(lambda: self.x.get_cardinals(self.x.root, "_NET_SUPPORTING_WM_CHECK"), "openbox to start")
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while True:
            if self.openbox.poll() is not None:
                raise HarnessError("openbox exited (see openbox.log)")
            probe = self.x.create_window(0, 0, 40, 40)
            self.x.map_window(probe)
            probe_deadline = time.monotonic() + 1.0
            managed = False
            while time.monotonic() < probe_deadline:
                if self.x.query_tree(probe)[0] != self.x.root:
                    managed = True
                    break
                time.sleep(POLL_INTERVAL)
            self.x.destroy_window(probe)
            self.x.sync()
            if managed:
                break
            if time.monotonic() > deadline:
                raise HarnessError("openbox never managed a window")
        # The probe's frame is gone once openbox has let go of it; nothing of it may be
        # mistaken for the program's windows.
        wait_for(lambda: not self.x.get_cardinals(self.x.root, "_NET_CLIENT_LIST"), "openbox to drop the probe")

    def start(self, args=()):
        """Starts the program and waits until its window is managed, placed and focused;
        returns the window (the client window, whose origin is the client area's)."""
        # A program started again in the same session logs to a file of its own.
        self._starts += 1
        log_name = "program.log" if self._starts == 1 else f"program-{self._starts}.log"
        command = [self.binary, *args]
        if self.wine:
            wine_prefix.ensure(self.wine_prefix)
            # Wine keeps the process id through its start script, so _NET_WM_PID names it.
            command = ["wine", *command]
        self.program = _spawn(command, log=self._log(log_name), env={**self.env(), **self.program_env})
        self.window = wait_for(lambda: self._first_program_window(), "the program's window", timeout=30)
        if self.openbox is None or self.openbox.poll() is not None:
            # Without a window manager: no frame, no activation; the window is in place once
            # it is mapped.
            wait_for(lambda: self.x.map_state(self.window) == x11_client.MAP_STATE_VIEWABLE, "the window to be mapped")
            return self.window
        wait_for(lambda: self.x.get_cardinals(self.window, "_NET_FRAME_EXTENTS"), "the window to get its frame")
        # The client area is fitted to the frame once the window manager has said how big the
        # frame is; until then the outer size is not final.
        if self.outer_size is not None:
            wait_for(lambda: self.frame_rect()[2:] == self.outer_size, "the window to take its outer size")
        else:
            sizes = []
            wait_for(lambda: sizes.append(self.frame_rect()[2:]) or sizes[-3:] == [sizes[-1]] * 3,
                     "the window's outer size to hold still", interval=0.2)
        wait_for(lambda: self.active_window() == self.window, "the window to get the focus")
        return self.window

    def _first_program_window(self):
        if self.program.poll() is not None:
            raise HarnessError(f"the program exited with {self.program.returncode} before showing a window")
        windows = self.program_windows()
        return windows[0] if windows else None

    def keep_helper(self, process):
        """Has the session stop a process of the test's own (a private bus, say) when it ends."""
        self._helpers.append(process)

    def close(self):
        for closer in (lambda: self.moves and self.moves.close(), lambda: self.x and self.x.close()):
            try:
                closer()
            except OSError:
                pass
        _stop(self.program)
        for helper in self._helpers:
            _stop(helper, grace=1.0)
        if self.wine:
            self._end_wine_server()
        _stop(self.openbox)
        _stop(self.xvfb)
        for handle in self._logs:
            handle.close()
        shutil.rmtree(self._runtime_dir, ignore_errors=True)

    def _end_wine_server(self):
        """Ends the prefix's Wine server and waits for it: a server left running keeps the clipboard
        of a display that is gone, and the next session's copies would never arrive."""
        env = {**os.environ, **self._wine_env()}
        for flag in ("-k", "-w"):
            try:
                subprocess.run(["wineserver", flag], env=env, timeout=DEFAULT_TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            except (OSError, subprocess.TimeoutExpired):
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- the program's process --------------------------------------------------------------

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """The program's exit code (255 for an exit with -1); raises if it is still running."""
        try:
            wait_for(lambda: self.program.poll() is not None, "the program's exit", timeout)
        except HarnessError:
            raise HarnessError(f"the program is still running {timeout:.0f} s later") from None
        return self.program.returncode

    def running(self):
        return self.program is not None and self.program.poll() is None

    def finish(self, timeout=DEFAULT_TIMEOUT):
        """Ends the program as a desktop session would (SIGTERM) when it still runs, then fails
        on any report of a sanitizer in its log: a sanitized build checks for leaks at the exit,
        and reports memory and undefined-behaviour errors as they happen."""
        if self.running():
            self.program.send_signal(signal.SIGTERM)
            try:
                self.program.wait(timeout)
            except subprocess.TimeoutExpired:
                raise HarnessError(f"the program did not end within {timeout:.0f} s of SIGTERM") from None
        findings = self.sanitizer_findings()
        if findings:
            raise HarnessError("the sanitizers reported in program.log:\n" + "\n".join(findings))

    def program_log(self):
        """The program's output so far (stdout and stderr together), as text."""
        for handle in self._logs:
            if handle.name.endswith("program.log"):
                handle.flush()
        path = os.path.join(self.artifacts, "program.log")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as handle:
            return handle.read().decode("utf-8", "replace")

    def sanitizer_findings(self):
        """The lines of program.log in which a sanitizer reports a finding."""
        return [line for line in self.program_log().splitlines() if any(marker in line for marker in SANITIZER_MARKERS)]

    # -- windows ----------------------------------------------------------------------------

    def program_windows(self):
        """The program's managed top-level windows, oldest first (without a window manager: its
        mapped children of the root, in stacking order)."""
        if self.openbox is None or self.openbox.poll() is not None:
            clients = [w for w in self.x.query_tree(self.x.root)[1] if self._mapped(w)]
        else:
            clients = self.x.get_cardinals(self.x.root, "_NET_CLIENT_LIST") or []
        result = []
        for window in clients:
            try:
                pid = self.x.get_cardinals(window, "_NET_WM_PID")
            except x11_client.XError:
                continue  # gone meanwhile
            if pid and pid[0] == self.program.pid:
                result.append(window)
        return result

    def _mapped(self, window):
        try:
            return self.x.map_state(window) == x11_client.MAP_STATE_VIEWABLE
        except x11_client.XError:
            return False

    def title(self, window=None):
        try:
            return self.x.get_text(window or self.window, "_NET_WM_NAME")
        except x11_client.XError:
            return None

    def titles(self):
        return [self.title(w) for w in self.program_windows()]

    def wait_title(self, expected, timeout=DEFAULT_TIMEOUT):
        wait_for(lambda: self.title() == expected or None, f"the title {expected!r} (now {self.title()!r})", timeout)

    def wait_window_titled(self, title, timeout=DEFAULT_TIMEOUT):
        """Waits for another window of the program with this title and for it to take the
        focus; returns it."""

        def find():
            for window in self.program_windows():
                if window != self.window and self.title(window) == title:
                    return window
            return None

        window = wait_for(find, f"a window titled {title!r} (windows: {self.titles()!r})", timeout)
        wait_for(lambda: self.active_window() == window, f"the window {title!r} to get the focus", timeout)
        return window

    def wait_window_gone(self, window, timeout=DEFAULT_TIMEOUT):
        """Waits until the window has closed and the main window has the focus again (keys
        sent before that could reach no window at all)."""
        wait_for(lambda: window not in self.program_windows(), "the window to close", timeout)
        wait_for(lambda: self.active_window() == self.window, "the main window to get the focus back", timeout)

    def active_window(self):
        active = self.x.get_cardinals(self.x.root, "_NET_ACTIVE_WINDOW")
        return active[0] if active else None

    def frame_extents(self, window=None):
        """(left, right, top, bottom) of the window's frame: the window manager's (none without
        one), or for the Windows program the frame and caption Wine draws inside its X window."""
        if self.wine:
            border, top = WINE_CLIENT_ORIGIN
            return (border, border, top, border)
        if self.openbox is None or self.openbox.poll() is not None:
            return (0, 0, 0, 0)
        return tuple(self.x.get_cardinals(window or self.window, "_NET_FRAME_EXTENTS"))

    def frame_rect(self, window=None):
        """(x, y, width, height) of the outer frame, title bar and borders included."""
        window = window or self.window
        # The Windows program's X window is its whole window, frame included.
        left, right, top, bottom = (0, 0, 0, 0) if self.wine else self.frame_extents(window)
        x, y = self.x.translate(window)
        _, _, width, height, _ = self.x.get_geometry(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def frame_window(self, window=None):
        """The window manager's frame around the window (a child of the root)."""
        return self.x.top_level_of(window or self.window)

    # -- input ------------------------------------------------------------------------------

    def _xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env(), check=True, timeout=DEFAULT_TIMEOUT)

    def click(self, point, window=None, button=1):
        """A click (left unless another button is given) at a point of the window's client area."""
        x, y = self.client_to_window(point)
        self._xdotool("mousemove", "--window", str(window or self.window), str(x), str(y), "click", str(button))

    def client_to_window(self, point):
        """A point of the window's client area in the X window's coordinates: the same under the
        window manager's frame, moved past the frame Wine draws itself for the Windows build."""
        if not self.wine:
            return point
        return (point[0] + WINE_CLIENT_ORIGIN[0], point[1] + WINE_CLIENT_ORIGIN[1])

    def close_box(self):
        """The screen point of the window's close box: the window manager's at the right end of
        its title bar (openbox puts its centre 11 pixels inside the frame's right edge, half the
        title bar down), or the one Wine draws at the right end of the window's own caption."""
        x, y, width, _ = self.frame_rect()
        _, _, top, _ = self.frame_extents()
        if self.wine:
            border = WINE_CLIENT_ORIGIN[0]
            return (x + width - border - (top - border) // 2 - 2, y + top // 2)
        return (x + width - 11, y + top // 2)

    def click_root(self, x, y):
        """A left click at a screen point (the window manager's frame, say)."""
        self._xdotool("mousemove", str(x), str(y), "click", "1")

    def key(self, *keys):
        """Key presses in xdotool's names, one after another: key("Tab"), key("ctrl+v")."""
        self._xdotool("key", "--delay", "40", *keys)

    def type_text(self, text):
        """Types ASCII text; xdotool loses or repeats other characters, use paste() for them."""
        if not text.isascii():
            raise ValueError("type_text takes ASCII only; paste other text")
        self._xdotool("type", "--delay", "30", "--", text)

    def paste(self, text):
        self.set_clipboard(text)
        self.key("ctrl+v")

    # -- clipboard --------------------------------------------------------------------------

    def clipboard(self):
        """The clipboard's text, or None when nothing offers text."""
        try:
            result = subprocess.run(
                ["xclip", "-o", "-selection", "clipboard"],
                env=self.env(),
                stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL,
                timeout=DEFAULT_TIMEOUT,
            )
        except subprocess.TimeoutExpired:
            return None
        if result.returncode != 0:
            return None
        return result.stdout.decode("utf-8", "surrogateescape")

    def set_clipboard(self, text, settle=True):
        """Puts text on the clipboard (owned by an xclip kept until the session ends or the
        clipboard changes hands) and waits until it can be read back, and under Wine until the
        program can paste it unless settle is False."""
        self._offer(text)
        wait_for(lambda: self.clipboard() == text, f"the clipboard to hold {text!r}")
        if self.wine and settle:
            time.sleep(WINE_CLIPBOARD_SETTLE)

    def _offer(self, text):
        helper = _spawn(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"], env=self.env(), stdin=subprocess.PIPE
        )
        self._helpers.append(helper)
        # Lone surrogates stand for bytes that are no UTF-8 (as clipboard() reads them back).
        helper.stdin.write(text.encode("utf-8", "surrogateescape"))
        helper.stdin.close()

    def wait_until_still(self, seconds=1.0):
        """Waits until no window has moved for this long. A shake appends its note right after
        its last move: reading the history box before then would type the read's marker into a
        box that the program is about to change."""
        wait_for(lambda: self.moves.still_for() > seconds, f"no window to move for {seconds} s")

    def copied(self, *keys, what="the copied text"):
        """Presses keys that copy (key() names) and returns the text they put on the clipboard.

        Each attempt first puts a marker on the clipboard, so that an old text is never taken
        for the copy. Under Wine a copy can reach the X clipboard seconds late, and then it
        takes the clipboard from the next attempt's marker: once a marker has been seen, any
        other text is the copy."""
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        marker_prefix = "(nothing copied "
        marker_seen = False

        def copy_or_marker(marker):
            text = self.clipboard()
            if text == marker:
                return True
            if marker_seen and text and not text.startswith(marker_prefix):
                return text
            return None

        while True:
            marker = f"{marker_prefix}{time.monotonic()})"
            self._offer(marker)
            result = wait_for(lambda: copy_or_marker(marker), f"the clipboard to hold {marker!r}",
                              timeout=max(deadline - time.monotonic(), 0))
            if result is not True:
                return result
            if self.wine and marker_seen:
                time.sleep(WINE_CLIPBOARD_SETTLE)
            marker_seen = True
            self.key(*keys)
            attempt_end = min(deadline, time.monotonic() + WINE_COPY_RETRY) if self.wine else deadline
            try:
                return wait_for(lambda: (c := self.clipboard()) != marker and c, what,
                                timeout=max(attempt_end - time.monotonic(), 0))
            except HarnessError:
                if time.monotonic() >= deadline:
                    raise

    def read_box(self, point):
        """The whole text of the edit box at a client point (Qt copies line breaks as LF). The
        box gets the focus and keeps it; its text is left as it was."""
        self.click(point)
        self.key("ctrl+End", "End")
        self.type_text(READ_MARKER)
        copied = self.copied("ctrl+a", "ctrl+c", what="the box's text on the clipboard")
        self.key("ctrl+End", "End", "BackSpace")
        if not copied.endswith(READ_MARKER):
            raise HarnessError(f"the copied text does not end with the marker typed last: {copied!r}")
        return copied[: -len(READ_MARKER)]

    # -- screenshots ------------------------------------------------------------------------

    def screenshot(self, name, settle_timeout=5.0):
        """Saves the screen to <artifacts>/<name>.png once two shots in a row agree (the
        window has finished painting; a caret blink can make that take a moment); returns and
        prints the path."""
        path = os.path.join(self.artifacts, f"{name}.png")
        previous = None
        deadline = time.monotonic() + settle_timeout
        while True:
            current = _png(SCREEN_WIDTH, SCREEN_HEIGHT,
                           self.x.get_image_rgb(self.x.root, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT))
            with open(path, "wb") as handle:
                handle.write(current)
            if current == previous or time.monotonic() > deadline:
                break
            previous = current
            time.sleep(0.2)
        print(f"screenshot: {path}", flush=True)
        return path

    def diagnostics(self):
        lines = []
        try:
            lines.append(f"program running: {self.running()}")
            if self.x is not None and self.program is not None:
                lines.append(f"program windows: {[(hex(w), self.title(w)) for w in self.program_windows()]}")
        except Exception as error:  # the diagnostics must not hide the failure itself
            lines.append(f"(no window list: {error})")
        names = os.listdir(self.artifacts) if os.path.isdir(self.artifacts) else []
        for name in sorted(n for n in names if n.endswith(".log")):
            path = os.path.join(self.artifacts, name)
            if os.path.exists(path):
                with open(path, "rb") as handle:
                    tail = handle.read()[-3000:].decode("utf-8", "replace").strip()
                if tail:
                    lines.append(f"--- {name} (end) ---\n{tail}")
        return "\n".join(lines)


def _png(width, height, rgb):
    """A PNG file of RGB bytes, row by row (8 bits a channel, no filtering)."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = width * 3
    rows = b"".join(b"\0" + rgb[row * stride : (row + 1) * stride] for row in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b"")


def check(condition, message):
    """An assertion that stays on under python -O."""
    if not condition:
        raise AssertionError(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")


def starts_itself(function):
    """Marks a test that starts the display and the program itself (without a window manager,
    say): run_tests then hands it a session that has started nothing."""
    function.starts_itself = True
    return function


def linux_only(reason):
    """Marks a test of behaviour that only the Linux build has (signals, the X display, the
    toolkit): run against the Windows build it prints the reason and counts as skipped."""

    def mark(function):
        function.linux_only = reason
        return function

    return mark


def run_tests(namespace, prepare=None):
    """Command line of a test file: runs the test named on the command line (a function
    test_<name>(session) of the file) against a freshly started program. prepare(session, name),
    when given, runs once the display is up and before the program starts."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--budget", type=int, default=150, help="seconds before the test gives up")
    parser.add_argument("--program-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the program only (repeatable)")
    parser.add_argument("test")
    options = parser.parse_args()
    function = namespace.get(f"test_{options.test}")
    if function is None:
        print(f"no test named {options.test}", file=sys.stderr)
        return 2

    reason = getattr(function, "linux_only", None)
    if reason and options.binary.endswith(WINE_BINARY_SUFFIX):
        print(f"SKIPPED: {options.test} (Linux only: {reason})", flush=True)
        return SKIPPED_EXIT_CODE

    stop_on_signals((signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGALRM))
    signal.alarm(options.budget)

    artifacts = os.path.join(options.artifacts, options.test)
    shutil.rmtree(artifacts, ignore_errors=True)
    print(f"artifacts: {artifacts}", flush=True)
    program_env = dict(item.split("=", 1) for item in options.program_env)
    session = Session(options.binary, artifacts, program_env)
    try:
        if getattr(function, "starts_itself", False):
            function(session)
        else:
            session.start_display()
            if prepare is not None:
                prepare(session, options.test)
            # A test may set up the session before the program starts: test_x.prepare(session).
            function_prepare = getattr(function, "prepare", None)
            if function_prepare is not None:
                function_prepare(session)
            session.start()
            function(session)
        session.finish()
    except BaseException:
        traceback.print_exc()
        try:
            session.screenshot("failure", settle_timeout=0)
        except Exception:
            pass
        print(session.diagnostics(), flush=True)
        print(f"FAILED: {options.test}", flush=True)
        return 1
    finally:
        signal.alarm(0)
        session.close()
    print(f"PASSED: {options.test}", flush=True)
    return 0


def serve(argv):
    """Shows the program on a private display, saves a screenshot and waits for Ctrl+C or the
    program's end; exits with the program's exit code (0 after Ctrl+C)."""
    parser = argparse.ArgumentParser(prog="harness.py serve")
    parser.add_argument("--binary", required=True)
    parser.add_argument("--screenshot", required=True)
    options = parser.parse_args(argv)
    stop_on_signals((signal.SIGTERM, signal.SIGINT, signal.SIGHUP))

    directory = os.path.dirname(os.path.abspath(options.screenshot))
    name = os.path.splitext(os.path.basename(options.screenshot))[0]
    session = Session(options.binary, directory)
    try:
        session.start_display()
        print(f"virtual display {session.display} ({SCREEN_WIDTH}x{SCREEN_HEIGHT}, openbox)", flush=True)
        session.start()
        session.screenshot(name)
        print("the program is running; press Ctrl+C to stop it", flush=True)
        while session.running():
            check_stop()
            time.sleep(0.2)
        print(f"the program exited with {session.program.returncode}", flush=True)
        return session.program.returncode
    except _Stop:
        print("stopping", flush=True)
        return 0
    except HarnessError as error:
        print(f"error: {error}", file=sys.stderr)
        print(session.diagnostics(), file=sys.stderr)
        return 1
    finally:
        session.close()


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "serve":
        sys.exit(serve(sys.argv[2:]))
    print("usage: harness.py serve --binary PATH --screenshot PATH", file=sys.stderr)
    sys.exit(2)
