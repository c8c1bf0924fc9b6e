#!/usr/bin/env python3
# End-to-end tests of the program in a Wayland session: under weston (headless, with Xwayland),
# mutter and KDE's kwin_wayland (headless, with the Xwayland each starts itself) it runs on the
# compositor's X11 display, with WAYLAND_DISPLAY and DISPLAY both set and no QT_QPA_PLATFORM, as a
# desktop session starts it; under mutter's and kwin's taller title bars the window grows until
# every control is whole; under weston without Xwayland it runs as a Wayland client and a shake
# moves the window's contents; a WAYLAND_DISPLAY that names no socket gives the program's one
# line. Each test starts one compositor; each test_<name> is one ctest test.

import glob
import os
import re
import shutil
import subprocess
import sys
import time

import harness
import x11_client
from chat_actions_test import SHAKE_NOTE
from harness import (
    HISTORY_BOX,
    INPUT_BOX,
    SHAKE_BUTTON,
    HarnessError,
    Session,
    check,
    check_equal,
    run_tests,
    starts_itself,
    wait_for,
)

SCREEN = (1024, 768)
WINDOW_OUTER_SIZE = (375, 345)
CENTRED = ((SCREEN[0] - WINDOW_OUTER_SIZE[0]) // 2, (SCREEN[1] - WINDOW_OUTER_SIZE[1]) // 2)
# The bottom right corner of the lowest and rightmost control (the input box's group box), in
# client coordinates: a client area this large holds every control whole.
CONTROLS_EXTENT = (360, 312)
SENT_TITLE = "发送成功！"
# How long a compositor and its Xwayland may take to start: the first connection to weston's X11
# display starts its Xwayland, and on a machine loaded by other tests and builds each of them
# can take far longer than a window takes to show.
COMPOSITOR_START = 60
MESSAGE_BOX_TITLE = "信息："


class CompositorSession(Session):
    """A Session whose display is a headless Wayland compositor (weston or mutter), with the X11
    display of its Xwayland when it has one. The program gets WAYLAND_DISPLAY, and DISPLAY where
    there is an X11 display, and chooses its platform itself."""

    def __init__(self, session):
        super().__init__(session.binary, session.artifacts, session.program_env)
        self.wayland_display = None
        self.authority = None
        self.compositor = None

    def env(self):
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"):
            env.pop(name, None)
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        env["XDG_CONFIG_HOME"] = self.config_home
        if self.wayland_display:
            env["WAYLAND_DISPLAY"] = self.wayland_display
        if self.display:
            env["DISPLAY"] = self.display
        if self.authority:
            env["XAUTHORITY"] = self.authority
        env.update(self.extra_env)
        return env

    def start_weston(self, xwayland=True):
        """weston on a private Xvfb (its X11 backend), which gives it a seat: keys and clicks
        sent to the Xvfb with xdotool reach weston and, through it, its clients. With xwayland,
        the program's X11 display is weston's Xwayland and xdotool talks to that; without, the
        program has no X11 display and xdotool talks to the Xvfb."""
        Session.start_display(self, window_manager=False)
        self.outer_display = self.display
        self.wayland_display = "wayland-hehe-test"
        command = ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={self.wayland_display}",
                   f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", "--idle-time=0"]
        if xwayland:
            command.append("--xwayland")
        self.compositor = self.spawn(command, "weston.log")
        socket_path = os.path.join(self.runtime_dir, self.wayland_display)
        wait_for(lambda: os.path.exists(socket_path), "weston's Wayland socket", timeout=COMPOSITOR_START)
        # weston's own window on the Xvfb takes the keyboard once the pointer is over it.
        self._xdotool("mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
        if xwayland:
            # weston starts Xwayland when the first X11 client connects, on the display it names.
            line = wait_for(lambda: self._log_line("weston.log", r"xserver listening on display (:\d+)"),
                            "weston's X11 display", timeout=COMPOSITOR_START)
            self._connect_x(line)

    def start_session_bus(self, compositor):
        """A session bus of the compositor's own, ending with the session; the program and the
        compositor both get its address."""
        bus = harness._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                             log=subprocess.PIPE, env=self.env())
        self.keep_helper(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise HarnessError(f"the session bus for {compositor} did not start")
        self.extra_env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_mutter(self):
        """mutter on a bus of its own, as dbus-run-session would give it, but one that ends with
        the session; it starts Xwayland itself, with an authority file in the runtime folder,
        and tells the child it runs the displays' names."""
        self.wayland_display = "wayland-hehe-test"
        self.start_session_bus("mutter")
        names = os.path.join(self.runtime_dir, "displays")
        self.compositor = self.spawn(
            ["mutter", "--headless", "--wayland", f"--virtual-monitor={SCREEN[0]}x{SCREEN[1]}",
             f"--wayland-display={self.wayland_display}",
             "--", "sh", "-c", f'echo "$DISPLAY $XAUTHORITY" > {names}.part && mv {names}.part {names}; exec setpriv --pdeathsig KILL -- sleep 3600'],
            "mutter.log")

        def displays():
            if self.compositor.poll() is not None:
                raise HarnessError("mutter exited (see mutter.log)")
            if not os.path.exists(names):
                return None
            with open(names, encoding="utf-8") as handle:
                return handle.read().split()

        found = wait_for(displays, "mutter's X11 display", timeout=COMPOSITOR_START)
        display = found[0]
        self.authority = found[1] if len(found) > 1 else (glob.glob(os.path.join(self.runtime_dir, ".mutter-Xwaylandauth.*")) or [None])[0]
        self._connect_x(display)

    def start_kwin(self, scale=1, on_screen=False):
        """kwin_wayland (virtual output, rootless Xwayland) on a bus of its own, as mutter. The
        installed binary carries a file capability that these containers refuse to run, so a
        copy without it runs instead; kwin tells the child it runs the displays' names.

        With on_screen, kwin's output is a window on a private Xvfb, as weston's is, the whole
        screen at the scale given: what kwin shows can be read from the Xvfb and keys sent to it
        reach kwin's clients. The session's display stays the Xvfb's then; the Xwayland's name and
        authority are in self.xwayland."""
        if on_screen:
            Session.start_display(self, window_manager=False)
            self.outer_display = self.display
            self._xdotool("mousemove", str(SCREEN[0] - 1), str(SCREEN[1] - 1))
        self.wayland_display = "wayland-hehe-test"
        self.start_session_bus("kwin")
        kwin = os.path.join(self.runtime_dir, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", kwin)
        os.chmod(kwin, 0o755)
        names = os.path.join(self.runtime_dir, "displays")
        child = os.path.join(self.runtime_dir, "kwin-child.sh")
        with open(child, "w", encoding="utf-8") as handle:
            handle.write(f'#!/bin/sh\necho "$DISPLAY $XAUTHORITY" > {names}.part && mv {names}.part {names}\n'
                         "exec setpriv --pdeathsig KILL -- sleep 3600\n")
        os.chmod(child, 0o755)
        # The output's size is given in the desktop's units, which the scale enlarges.
        output = [f"--x11-display={self.outer_display}"] if on_screen else ["--virtual"]
        if on_screen:
            # Drawn without OpenGL, kwin enlarges X11 windows by repeating pixels, the same on
            # every machine; with it, whichever filter the driver picks.
            self.extra_env["KWIN_COMPOSE"] = "Q"
        self.compositor = self.spawn(
            [kwin, *output, "--xwayland", f"--socket={self.wayland_display}",
             f"--width={round(SCREEN[0] / scale)}", f"--height={round(SCREEN[1] / scale)}", f"--scale={scale}",
             "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities", child],
            "kwin.log")
        self.extra_env.pop("KWIN_COMPOSE", None)
        found = wait_for(lambda: self._displays_file(names, "kwin"), "kwin's X11 display", timeout=COMPOSITOR_START)
        if on_screen:
            self.xwayland = (found[0], found[1] if len(found) > 1 else None)
            return
        self.authority = found[1] if len(found) > 1 else None
        self._connect_x(found[0])

    def _displays_file(self, names, what):
        if self.compositor.poll() is not None:
            raise HarnessError(f"{what} exited (see {what}.log)")
        if not os.path.exists(names):
            return None
        with open(names, encoding="utf-8") as handle:
            return handle.read().split()

    def _log_line(self, name, pattern):
        with open(os.path.join(self.artifacts, name), "rb") as handle:
            found = re.search(pattern, handle.read().decode("utf-8", "replace"))
        return found.group(1) if found else None

    def _connect_x(self, display):
        for connection in (self.moves, self.x):
            if connection is not None:
                connection.close()
        self.display = display
        self.x = wait_for(lambda: self._try_connect(), f"the X11 display {display}", timeout=COMPOSITOR_START)
        self.moves = x11_client.MoveRecorder(display, authority=self.authority)

    def _try_connect(self):
        try:
            return x11_client.Connection(self.display, authority=self.authority)
        except (OSError, ConnectionError):
            return None

    def program_windows(self):
        """The program's top-level X11 windows: clients the compositor lists, or else any window
        of the program's process among the root's children and their children (frames)."""
        listed = self.x.get_cardinals(self.x.root, "_NET_CLIENT_LIST")
        if listed is None:
            listed = []
            for child in self.x.query_tree(self.x.root)[1]:
                listed.append(child)
                try:
                    listed.extend(self.x.query_tree(child)[1])
                except x11_client.XError:
                    pass
        result = []
        for window in listed:
            try:
                pid = self.x.get_cardinals(window, "_NET_WM_PID")
                mapped = self.x.map_state(window) == x11_client.MAP_STATE_VIEWABLE
            except x11_client.XError:
                continue
            if pid and pid[0] == self.program.pid and mapped and self.title(window):
                result.append(window)
        return result

    def frame_extents(self, window=None):
        return tuple(self.x.get_cardinals(window or self.window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0))

    def start_program(self):
        """Starts the program and waits for its X11 window; returns it."""
        self.openbox = None
        self.start()
        return self.window

    def start_wayland_client(self):
        """Starts the program without an X11 display, so that it runs as a Wayland client."""
        env = {k: v for k, v in {**self.env(), **self.program_env}.items() if k != "DISPLAY"}
        self.program = harness._spawn([self.binary], log=self._log("program.log"), env=env)


# A rectangle inside the history box, in client coordinates.
HISTORY_AREA = (10, 10, 330, 205)


def history_pixels(session, window):
    return session.x.get_image_rgb(window, *HISTORY_AREA)


def settled_history_pixels(session, window, unlike=None):
    """The history box's pixels once they differ from unlike and two looks a moment apart
    agree."""
    previous = None

    def settled():
        nonlocal previous
        current = history_pixels(session, window)
        if current == previous and current != unlike:
            return current
        previous = current
        time.sleep(0.3)
        return None

    return wait_for(settled, "the history box to be drawn")


def quiet_history_pixels(session, window, unlike, quiet=0.5):
    """The history box's pixels once they differ from unlike and have stayed the same, looked at
    every tenth of a second, for quiet seconds: a shake of the contents moves them every 40 ms."""
    since = [None, None]

    def held():
        current = history_pixels(session, window)
        now = time.monotonic()
        if current == unlike or current != since[0]:
            since[:] = [current, now]
            return None
        if now - since[1] >= quiet:
            return current
        time.sleep(0.1)
        return None

    return wait_for(held, "the history box to be drawn anew and hold still")


def check_send_shake_and_box(session, centred, compositor_returns_the_keyboard_at_once):
    """Send, shake (its note, and that the window moved round its square where the compositor
    lets X11 windows move), the empty-send message box and Esc after it closes: right after it
    where the compositor gives the keyboard back to the chat window at once, else once it has."""
    window = session.start_program()
    if centred:
        wait_for(lambda: is_centred(session.frame_rect()), f"the window centred (now {session.frame_rect()})")
    wait_for(lambda: session.active_window() in (window, None, 0), "the window to be active")
    session.click(INPUT_BOX)
    history_empty = settled_history_pixels(session, window)
    session.type_text("hi")
    session.key("Return")
    session.wait_title(SENT_TITLE)

    frame = session.frame_window()
    home = session.x.translate(frame)
    history_before = settled_history_pixels(session, window, unlike=history_empty)
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    if centred:
        session.moves.wait(lambda: len(session.moves.positions(frame, since)) >= 28, 30)
        x, y = home
        square = [(x + 4, y), (x + 4, y + 4), (x, y + 4), (x, y)]
        places = session.moves.positions(frame, since)
        check(all(place in square for place in places) and len(set(places)) == 4,
              f"the shake went round the square from {home}: {places}")
    # The note is drawn once the shake has ended and given the input box the focus; reading the
    # box earlier would type the read's marker into a box whose focus is about to move. Under
    # weston, which ignores the moves, the contents shake instead, so the history box is read
    # once it is drawn anew and has held still for longer than a step of the shake.
    quiet_history_pixels(session, window, unlike=history_before)
    check(session.read_box(HISTORY_BOX).endswith(SHAKE_NOTE), "the shake's note ends the history")

    session.click(INPUT_BOX)
    session.key("Return")  # empty: the message box
    box = wait_for(lambda: [w for w in session.program_windows() if session.title(w) == MESSAGE_BOX_TITLE],
                   "the message box")[0]
    wait_for(lambda: session.active_window() in (box, None, 0), "the message box to be active")
    session.key("Return")
    wait_for(lambda: box not in session.program_windows(), "the message box to close")
    if not compositor_returns_the_keyboard_at_once:
        # weston's window manager gives an X11 window the keyboard back only a moment after a
        # window above it went, and ignores requests to do it sooner; keys typed meanwhile reach
        # no window at all.
        wait_for(lambda: session.active_window() == window, "the chat window to be active again")
    session.key("Escape")
    check_equal(session.wait_exit(), 0, "exit code after Esc right after the message box")


def is_centred(frame):
    """Whether an outer frame (x, y, width, height) lies in the middle of the screen, to the
    pixel that halving an odd difference leaves over. At the designed outer size, that is
    CENTRED exactly."""
    x, y, width, height = frame
    return all(abs(place - (screen - size) // 2) <= 1
               for place, screen, size in ((x, SCREEN[0], width), (y, SCREEN[1], height)))


def check_controls_whole_and_centred(session):
    """Under a frame whose title bar is taller than the one the layout was made for, the window
    grows until its client area holds every control, and is centred with its new size."""
    window = session.start_program()

    def settled():
        _, _, width, height, _ = session.x.get_geometry(window)
        frame = session.frame_rect()
        whole = width >= CONTROLS_EXTENT[0] and height >= CONTROLS_EXTENT[1]
        return frame if whole and is_centred(frame) else None

    frame = wait_for(settled, f"every control whole and the window centred (client "
                     f"{session.x.get_geometry(window)[2:4]}, frame {session.frame_rect()})")
    left, right, top, bottom = session.frame_extents()
    check(top + bottom + CONTROLS_EXTENT[1] > WINDOW_OUTER_SIZE[1],
          f"the frame ({left}, {right}, {top}, {bottom}) would have cut the controls off at the designed size")
    _, _, width, height, _ = session.x.get_geometry(window)
    # Grown by no more than the frame takes beyond the designed size.
    check_equal((width, height), (max(WINDOW_OUTER_SIZE[0] - left - right, CONTROLS_EXTENT[0]),
                                  max(WINDOW_OUTER_SIZE[1] - top - bottom, CONTROLS_EXTENT[1])),
                "the client area")
    check_equal(frame[2:], (width + left + right, height + top + bottom), "the outer size")
    print(f"frame extents {(left, right, top, bottom)}, client area {(width, height)}, outer frame {frame}", flush=True)
    # Still so a moment later: nothing undoes the growth once the frame has settled.
    time.sleep(1)
    check(is_centred(session.frame_rect()) and session.x.get_geometry(window)[2:4] == (width, height),
          f"the window stays as it grew: {session.frame_rect()}")
    # A shake takes the grown window round its square and leaves it in place.
    since = time.monotonic()
    session.click(SHAKE_BUTTON)
    frame_window = session.frame_window()
    session.moves.wait(lambda: len(session.moves.positions(frame_window, since)) >= 28, 30)
    wait_for(lambda: session.frame_rect() == frame, f"the window back at {frame} after the shake")


def check_on_xwayland(session, start, centred, compositor_returns_the_keyboard_at_once):
    with CompositorSession(session) as compositor:
        start(compositor)
        check_send_shake_and_box(compositor, centred, compositor_returns_the_keyboard_at_once)
        compositor.finish()


@starts_itself
def test_weston_with_xwayland_runs_the_program_on_x11(session):
    check_on_xwayland(session, CompositorSession.start_weston, centred=False,
                      compositor_returns_the_keyboard_at_once=False)


@starts_itself
def test_mutter_with_xwayland_centres_the_window_and_shakes_it(session):
    check_on_xwayland(session, CompositorSession.start_mutter, centred=True,
                      compositor_returns_the_keyboard_at_once=True)


@starts_itself
def test_mutter_grows_the_window_until_its_title_bar_leaves_every_control_whole(session):
    with CompositorSession(session) as compositor:
        compositor.start_mutter()
        check_controls_whole_and_centred(compositor)
        compositor.finish()


@starts_itself
def test_kwin_grows_the_window_until_its_title_bar_leaves_every_control_whole(session):
    with CompositorSession(session) as compositor:
        compositor.start_kwin()
        check_controls_whole_and_centred(compositor)
        compositor.finish()


def watch_contents_during_a_shake(session, frame):
    """Clicks Shake and follows the history box's place in the window until the shake's note
    ends the history; returns its place before, every place seen and its place after."""
    history = wait_for(lambda: a11y_module().safely(lambda: a11y_module().find_node(frame, "text", a11y_module().HISTORY_NAME)),
                       "the history box")
    Atspi = a11y_module().Atspi

    def place():
        extents = Atspi.Component.get_extents(history, Atspi.CoordType.WINDOW)
        return (extents.x, extents.y)

    home = place()
    session.click(SHAKE_BUTTON)
    places = {home}
    deadline = time.monotonic() + 20
    while not (text := a11y_module().safely(lambda: a11y_module().whole_text(history)) or "").endswith(SHAKE_NOTE):
        check(time.monotonic() < deadline, f"the shake's note never came: {text!r}")
        places.add(a11y_module().safely(place) or home)
    return home, places, place()


def a11y_module():
    import accessibility_test

    return accessibility_test


@starts_itself
def test_weston_with_xwayland_ignoring_moves_sees_the_contents_shake(session):
    # weston's X11 window manager carries out none of the program's moves and reports none of
    # them: the program finds its window where it was and moves the contents instead.
    a11y = a11y_module()
    with CompositorSession(session) as compositor:
        compositor.start_weston()
        a11y.start_private_bus(compositor)
        window = compositor.start_program()
        a11y.chat_frame(compositor)
        wait_for(lambda: compositor.active_window() == window, "the window to be active")
        # A first entry makes the history box multi-line, which replaces it.
        compositor.click(INPUT_BOX)
        compositor.type_text("hi")
        compositor.key("Return")
        frame = a11y.chat_frame(compositor, SENT_TITLE)
        # The window takes its final size once the program knows weston's frame, which on a
        # loaded machine can come after the first entry: the place is taken once it holds still.
        rects = []
        before = wait_for(lambda: rects.append(compositor.frame_rect()) or (rects[-4:] == [rects[-1]] * 4 and rects[-1]),
                          "the window's place and size to hold still", interval=0.3)
        home, places, after = watch_contents_during_a_shake(compositor, frame)
        x, y = home
        check({(x + 4, y), (x + 4, y + 4), (x, y + 4)} <= places,
              f"the contents went round the square from {home}: {sorted(places)}")
        check(places <= {(x, y), (x + 4, y), (x + 4, y + 4), (x, y + 4)},
              f"the contents stayed on the square from {home}: {sorted(places)}")
        check_equal(after, home, "the contents' place after the shake")
        check_equal(compositor.frame_rect(), before, "the window's place, which weston keeps")
        print(f"contents places from {home}: {sorted(places)}", flush=True)
        compositor.finish()


def send_and_shake_the_contents_by_keyboard(a11y, session):
    """Sends "hi" from the input box, which has the keyboard, then shakes with the keyboard and
    checks that the window's contents moved round the square and came back; read through
    AT-SPI, which works whatever the window system."""
    session.type_text("hi")
    session.key("Return")
    frame = a11y.chat_frame(session, SENT_TITLE)

    history = wait_for(lambda: a11y.safely(lambda: a11y.find_node(frame, "text", a11y.HISTORY_NAME)),
                       "the history box")
    Atspi = a11y.Atspi

    def place():
        extents = Atspi.Component.get_extents(history, Atspi.CoordType.WINDOW)
        return (extents.x, extents.y)

    home = place()
    session.key("Tab", "Tab", "Tab", "Tab", "space")  # input -> Send -> Clear -> history -> Shake
    places = {home}
    deadline = time.monotonic() + 20
    while not (text := a11y.safely(lambda: a11y.whole_text(history)) or "").endswith(SHAKE_NOTE):
        check(time.monotonic() < deadline, f"the shake's note never came: {text!r}")
        places.add(a11y.safely(place) or home)
    x, y = home
    check({(x + 4, y), (x + 4, y + 4), (x, y + 4)} & places,
          f"the contents moved round the square from {home}: {sorted(places)}")
    check_equal(place(), home, "the contents' place after the shake")


def wait_for_the_keyboard(a11y, frame):
    """Waits until the input box has the keyboard focus as the program sees it. A Wayland client
    learns that it has the keyboard from the compositor once its window is shown and activated,
    and keys typed before then reach no window: the compositor has none to give them to."""

    def focused():
        node = a11y.find_node(frame, "text", a11y.INPUT_NAME)
        return node is not None and node.get_state_set().contains(a11y.Atspi.StateType.FOCUSED)

    wait_for(lambda: a11y.safely(focused), "the input box to have the keyboard focus")


@starts_itself
def test_weston_without_x11_runs_the_program_as_a_wayland_client_whose_contents_shake(session):
    # Read through AT-SPI on a private bus, which works whatever the window system; keys go to
    # weston's seat.
    import accessibility_test as a11y

    with CompositorSession(session) as compositor:
        compositor.start_weston(xwayland=False)
        a11y.start_private_bus(compositor)
        compositor.start_wayland_client()
        wait_for_the_keyboard(a11y, a11y.chat_frame(compositor))
        send_and_shake_the_contents_by_keyboard(a11y, compositor)

        compositor.key("Return")  # the shake left the focus in the input box, empty: the message box
        box = a11y.wait_top_level(compositor, "alert", what="the message box")
        # The toolkit draws the box's title bar: the title centred, cut off where it comes within
        # 77 pixels of either end (the buttons and their margins). Its three characters at the
        # bar's 14 pixels need a box at least this wide.
        width = a11y.Atspi.Component.get_extents(box, a11y.Atspi.CoordType.WINDOW).width
        compositor.screenshot("message-box")
        check(width >= 3 * 14 + 2 * 77, f"the message box is wide enough for its whole title: {width}")
        compositor.key("Return")
        wait_for(lambda: a11y.safely(lambda: not any(n.get_role_name() == "alert" for n in a11y.top_levels(compositor))),
                 "the message box to close")
        # weston 10 has no way for a Wayland client to activate its window, and does not give the
        # chat window the keyboard back itself; the program runs on and ends on SIGTERM.
        check(compositor.running(), "the program runs on after the message box")
        compositor.finish()


def title_bar(session):
    """(left, top, right) of the first title bar on the screen below weston's panel: the first
    row with a run of 300 or more pixels of one colour (the bar's flat background; weston's
    desktop is patterned). None when there is none."""
    rgb = session.x.get_image_rgb(session.x.root, 0, 0, *SCREEN)
    stride = SCREEN[0] * 3
    for y in range(40, SCREEN[1]):
        row = rgb[y * stride : (y + 1) * stride]
        start = 0
        for x in range(1, SCREEN[0] + 1):
            if x == SCREEN[0] or row[x * 3 : x * 3 + 3] != row[start * 3 : start * 3 + 3]:
                if x - start >= 300:
                    return (start, y, x)
                start = x
    return None


def point_at(session, point):
    """Moves weston's pointer to a screen point of a light, even area and waits until weston draws
    it there, the arrow's dark left edge 3 pixels below the point. weston's X11 window moves its
    pointer by the differences between the Xvfb's pointer places, from wherever the pointer came
    in; two moves to opposite corners of the screen push it to the first corner and then the
    second, where both pointers agree."""
    x, y = point

    def drawn():
        for step in ((SCREEN[0] - 1, SCREEN[1] - 1), (0, 0), (x, y)):
            session._xdotool("mousemove", str(step[0]), str(step[1]))
            time.sleep(0.2)
        # weston draws the pointer at its next repaint, which a loaded machine delays.
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            if sum(session.x.get_image_rgb(session.x.root, x, y + 3, 1, 1)) < 150:
                return True
            time.sleep(0.1)
        return False

    wait_for(drawn, f"weston's pointer at {point}", timeout=60)


def shown_window(session):
    """What the screen shows beside the black of an empty desktop, as (box, rows): the bounding
    box (x, y, width, height) and its rows of grey levels, once two looks a moment apart find
    the same box (the caret may blink inside it). None while the desktop is empty."""
    looks = []

    def look():
        rgb = session.x.get_image_rgb(session.x.root, 0, 0, *SCREEN)
        grey = [rgb[i] + rgb[i + 1] + rgb[i + 2] for i in range(0, len(rgb), 3)]
        shown = [i for i, level in enumerate(grey) if level]
        if not shown:
            return None, grey
        xs = [i % SCREEN[0] for i in shown]
        ys = [i // SCREEN[0] for i in shown]
        left, top = min(xs), min(ys)
        return (left, top, max(xs) + 1 - left, max(ys) + 1 - top), grey

    def settled():
        looks.append(look())
        if len(looks) >= 2 and looks[-1][0] == looks[-2][0]:
            return looks[-1]
        time.sleep(0.3)
        return None

    box, grey = wait_for(settled, "the screen to hold still")
    if box is None:
        return None
    left, top, width, height = box
    rows = [grey[y * SCREEN[0] + left : y * SCREEN[0] + left + width] for y in range(top, top + height)]
    return box, rows


def repeated_columns(rows):
    """The share of the picture's columns that repeat the column to their left exactly: a picture
    that was enlarged by a whole factor repeats every column that many times, one drawn at the
    screen's own resolution repeats few beyond its even areas."""
    width = len(rows[0])
    repeated = sum(all(row[x] == row[x - 1] for row in rows) for x in range(1, width))
    return repeated / (width - 1)


@starts_itself
def test_kwin_at_scale_2_runs_the_program_sharp_as_a_wayland_client_whose_contents_shake(session):
    # KWin scales its output by 2, on screen on an Xvfb. On its Xwayland the program's window
    # would be enlarged as a picture; as a Wayland client it is drawn at the screen's resolution.
    # The same window forced onto X11 is the yardstick: its picture repeats every column.
    import accessibility_test as a11y

    with CompositorSession(session) as compositor:
        compositor.start_kwin(scale=2, on_screen=True)
        a11y.start_private_bus(compositor)
        xwayland, authority = compositor.xwayland
        env = {**compositor.env(), **compositor.program_env, "DISPLAY": xwayland}
        if authority:
            env["XAUTHORITY"] = authority

        compositor.program = harness._spawn([compositor.binary], log=compositor._log("program-on-x11.log"),
                                            env={**env, "QT_QPA_PLATFORM": "xcb"})
        a11y.chat_frame(compositor)
        on_x11 = wait_for(lambda: shown_window(compositor), "the window on X11 to be shown")
        compositor.finish()
        wait_for(lambda: shown_window(compositor) is None, "the window on X11 to go")

        compositor.program = harness._spawn([compositor.binary], log=compositor._log("program.log"), env=env)
        wait_for_the_keyboard(a11y, a11y.chat_frame(compositor))
        x = x11_client.Connection(xwayland, authority=authority)
        try:
            clients = x.get_cardinals(x.root, "_NET_CLIENT_LIST") or []
            pids = [x.get_cardinals(window, "_NET_WM_PID") for window in clients]
        finally:
            x.close()
        check([compositor.program.pid] not in pids, f"the program has no window on kwin's Xwayland: {pids}")
        drawn = shown_window(compositor)
        compositor.screenshot("as-a-wayland-client")
        enlarged_share, drawn_share = repeated_columns(on_x11[1]), repeated_columns(drawn[1])
        print(f"on X11: window {on_x11[0]}, repeated columns {enlarged_share:.3f}; "
              f"as a Wayland client: window {drawn[0]}, repeated columns {drawn_share:.3f}", flush=True)
        check(drawn_share < 0.8 * enlarged_share,
              f"the window drawn at the screen's resolution repeats fewer columns than the enlarged "
              f"one ({drawn_share:.3f} against {enlarged_share:.3f})")

        send_and_shake_the_contents_by_keyboard(a11y, compositor)
        compositor.finish()


@starts_itself
def test_the_wayland_clients_maximise_button_leaves_the_fixed_size_window_as_it_was(session):
    # Under weston, which leaves the title bar to the program, the toolkit draws one with a
    # maximise button it offers whatever the window's size limits. weston answers its request
    # with the whole screen, and a window that kept its fixed size then would break the protocol
    # and be ended with the program; the window instead comes back to its size and place.
    import accessibility_test as a11y

    with CompositorSession(session) as compositor:
        compositor.start_weston(xwayland=False)
        a11y.start_private_bus(compositor)
        compositor.start_wayland_client()
        frame = a11y.chat_frame(compositor)
        wait_for_the_keyboard(a11y, frame)
        compositor.type_text("hi")
        compositor.key("Return")
        frame = a11y.chat_frame(compositor, SENT_TITLE)

        def size():
            extents = a11y.Atspi.Component.get_extents(frame, a11y.Atspi.CoordType.WINDOW)
            return (extents.width, extents.height)

        before = wait_for(lambda: title_bar(compositor), "the window's title bar")
        size_before = size()
        left, top, right = before
        # The toolkit's title bar puts the maximise button's middle 40 pixels inside the window's
        # right edge, halfway down its 30 pixels.
        point_at(compositor, (right - 40, top + 14))
        compositor.screenshot("before-maximise")
        compositor._xdotool("click", "1")
        wait_for(lambda: not compositor.running() or title_bar(compositor) == before,
                 f"the window back at {before} (now {title_bar(compositor)})")
        time.sleep(1)
        compositor.screenshot("after-maximise")
        check(compositor.running(), f"the program runs on after the maximise button: {compositor.program_log()[-300:]!r}")
        check_equal(title_bar(compositor), before, "the title bar's place a moment later")
        check_equal(size(), size_before, "the window's size")
        check_equal(a11y.whole_text(a11y.find_node(frame, "text", a11y.HISTORY_NAME)).count("hi"), 1,
                    "the history, kept")
        compositor.finish()


@starts_itself
def test_a_wayland_display_that_is_not_there_gives_one_line(session):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    env["WAYLAND_DISPLAY"] = "wayland-nothing-here"
    env["XDG_RUNTIME_DIR"] = session.runtime_dir
    result = subprocess.run([session.binary], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    output = (result.stdout + result.stderr).decode("utf-8", "replace")
    check_equal(result.returncode, 1, f"exit code (output {output!r})")
    lines = output.splitlines()
    check_equal(len(lines), 1, f"lines of output: {output!r}")
    check(lines[0].startswith("hehe-chat: cannot open the display") and "wayland-nothing-here" in lines[0],
          f"the line names the display: {lines[0]!r}")


if __name__ == "__main__":
    sys.exit(run_tests(globals()))
