#!/usr/bin/env python3
# Start-up side by side: the program and the plain Qt program with the same seven controls
# (plain_window), started in turn on one private virtual display with openbox, as the end-to-end
# tests run them. For each start it takes, from the moment the process is spawned:
#   mapped    the window manager maps the window's frame (MapNotify on the root window)
#   settled   the frame's pixels last changed before staying the same for a while
#   processor the process's processor time (all threads) when the drawing has settled
#   peak RSS  the process's peak resident memory (VmHWM) at the same moment
# and prints the median with its spread of each, and the ratios to the plain program's medians.
# Figures, never asserted. Python standard library only.
#
# Wall-clock and processor times say something only on a quiet machine: other work on the same
# cores stretches both sides unevenly. The runs begin once the one-minute load average is under 1
# (waiting up to --quiet-wait seconds for it), and the processor time that other processes took
# while they ran is measured too (the load average itself counts the runs' own processes). When
# the machine was not quiet, the figures are still printed, under a warning that says so.
#
#   startup_bench.py --program build-bench/hehe-chat --plain build-bench/bench/plain_window
#       [--runs 15] [--quiet-wait 600]

import argparse
import hashlib
import os
import signal
import statistics
import struct
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
import x11_client  # noqa: E402

MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
Z_PIXMAP = 2

# The drawing counts as settled once the pixels stay the same this long. Shorter than half the
# caret's blink period (500 ms), so a blink does not count as drawing.
SETTLE_QUIET = 0.3
SAMPLE_INTERVAL = 0.004
START_TIMEOUT = 30.0

# The one-minute load average under which the machine counts as quiet, and how often it is read
# while waiting for that.
QUIET_LOAD = 1.0
LOAD_POLL = 15.0
# What other processes may take on average while the runs go on, in processors.
QUIET_OTHERS = 0.25


class MapRecorder:
    """Frames mapped on the root window and the clients reparented into them, with the time each
    event arrived, read on a connection of its own by a background thread."""

    def __init__(self, display):
        self._connection = x11_client.Connection(display)
        self._connection._sock.settimeout(None)
        self._lock = threading.Condition()
        self._frame_of_client = {}
        self._mapped = {}  # frame -> monotonic time of its MapNotify
        self._connection.select_input(self._connection.root, x11_client.SUBSTRUCTURE_NOTIFY_MASK)
        self._connection.sync()
        threading.Thread(target=self._run, daemon=True).start()

    def _run(self):
        try:
            while True:
                packet = self._connection._read_message()
                now = time.monotonic()
                kind = packet[0] & 0x7F
                with self._lock:
                    if kind == REPARENT_NOTIFY:
                        window, parent = struct.unpack_from("<II", packet, 8)
                        self._frame_of_client[window] = parent
                    elif kind == MAP_NOTIFY:
                        (window,) = struct.unpack_from("<I", packet, 8)
                        # The window manager may map a frame window of an earlier start
                        # again: the latest mapping is the one that counts.
                        self._mapped[window] = now
                    self._lock.notify_all()
        except (OSError, ConnectionError):
            pass

    def mapped_at(self, client):
        """When the frame holding client was mapped, or None."""
        with self._lock:
            frame = self._frame_of_client.get(client)
            return (frame, self._mapped.get(frame)) if frame in self._mapped else (frame, None)

    def close(self):
        self._connection.close()


def get_image(connection, window, width, height):
    """The window's pixels (GetImage, ZPixmap, all planes)."""
    body = struct.pack("<IhhHHI", window, 0, 0, width, height, 0xFFFFFFFF)
    return connection._reply(connection._send(73, Z_PIXMAP, body))[32:]


def processor_seconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as handle:
                total += int(handle.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e9


def peak_resident_bytes(pid):
    with open(f"/proc/{pid}/status") as handle:
        for line in handle:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) * 1024
    return 0


def program_window(session, pid):
    clients = session.x.get_cardinals(session.x.root, "_NET_CLIENT_LIST") or []
    for window in clients:
        try:
            if (session.x.get_cardinals(window, "_NET_WM_PID") or [None])[0] == pid:
                return window
        except x11_client.XError:
            continue
    return None


def add_start_arguments(parser, runs, artifacts):
    """The options every start-up comparison takes: the two programs, the number of starts and
    the folder for the logs."""
    parser.add_argument("--program", required=True)
    parser.add_argument("--plain", required=True)
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), artifacts))


def contenders(program, plain):
    """The starts compared, by name: the program, the plain program, and the plain program with
    the skin as a style sheet (how the program drew it before it had a style of its own)."""
    return [
        ("program", [os.path.abspath(program)]),
        ("plain Qt", [os.path.abspath(plain)]),
        ("plain Qt + style sheet", [os.path.abspath(plain), "--skin"]),
    ]


def spawn(command, env):
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)


def wait_for_mapping(session, recorder, process, started, deadline):
    """Waits until the window manager maps the frame of the process's window (after started)
    and returns (frame, when it was mapped)."""
    while True:
        if time.monotonic() > deadline or process.poll() is not None:
            raise harness.HarnessError("the program showed no window")
        window = program_window(session, process.pid)
        if window is not None:
            frame, mapped = recorder.mapped_at(window)
            if mapped is not None and mapped >= started:
                return frame, mapped
        time.sleep(0.001)


def frame_digest(session, frame):
    """A digest of the frame's pixels; None while the frame is being replaced or resized."""
    try:
        _, _, width, height, _ = session.x.get_geometry(frame)
        return hashlib.md5(get_image(session.x, frame, width, height)).digest()
    except x11_client.XError:
        return None


def stop(session, process):
    process.send_signal(signal.SIGKILL)
    process.wait()
    harness.wait_for(lambda: not session.x.get_cardinals(session.x.root, "_NET_CLIENT_LIST"),
                     "the window manager to let the window go")


def one_start(session, recorder, command, env):
    """Starts the command once and returns (mapped s, settled s, processor s, peak bytes)."""
    started = time.monotonic()
    process = spawn(command, env)
    try:
        deadline = started + START_TIMEOUT
        frame, mapped = wait_for_mapping(session, recorder, process, started, deadline)
        # Sample the frame's pixels until they have not changed for SETTLE_QUIET.
        last_digest = None
        last_change = mapped
        while True:
            now = time.monotonic()
            digest = frame_digest(session, frame)
            if digest != last_digest:
                last_digest = digest
                last_change = now
            elif now - last_change >= SETTLE_QUIET:
                break
            if now > deadline:
                raise harness.HarnessError(f"{command[0]} never settled")
            time.sleep(SAMPLE_INTERVAL)
        return (mapped - started, last_change - started, processor_seconds(process.pid),
                peak_resident_bytes(process.pid))
    finally:
        stop(session, process)


def spread(values):
    return min(values), max(values)


def load_averages():
    """The one-, five- and fifteen-minute load averages."""
    with open("/proc/loadavg") as handle:
        return [float(field) for field in handle.read().split()[:3]]


def wait_for_quiet(limit):
    """Waits up to limit seconds for the one-minute load average to fall under QUIET_LOAD and
    returns the load averages it last read."""
    deadline = time.monotonic() + limit
    loads = load_averages()
    if loads[0] >= QUIET_LOAD and limit > 0:
        print(f"waiting up to {limit:.0f} s for a load average under {QUIET_LOAD:g} "
              f"(now {loads[0]:.2f})", flush=True)
    while loads[0] >= QUIET_LOAD and time.monotonic() < deadline:
        time.sleep(min(LOAD_POLL, max(0.0, deadline - time.monotonic())))
        loads = load_averages()
    return loads


def machine_busy_seconds():
    """Processor time spent on every core since boot, from /proc/stat."""
    with open("/proc/stat") as handle:
        user, nice, system, idle, iowait, irq, softirq, steal = (
            int(field) for field in handle.readline().split()[1:9])
    return (user + nice + system + irq + softirq + steal) / os.sysconf("SC_CLK_TCK")


def own_busy_seconds(session):
    """Processor time of this script, the starts it has waited for, the X server and openbox."""
    times = os.times()
    total = times.user + times.system + times.children_user + times.children_system
    for helper in (session.xvfb, session.openbox):
        try:
            with open(f"/proc/{helper.pid}/stat") as handle:
                fields = handle.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except (OSError, AttributeError, IndexError, ValueError):
            pass
    return total


def loaded_warning(loads, others):
    return (f"!!! THE MACHINE WAS LOADED: load average {loads[0]:.2f} when the runs began (quiet "
            f"is under {QUIET_LOAD:g}), other processes took {others:.2f} processors during the "
            f"runs (quiet is under {QUIET_OTHERS:g}). The times below are not comparable; take "
            f"them again on a quiet machine, or compare instructions with startup_callgrind.py. !!!")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    add_start_arguments(parser, runs=15, artifacts="startup-bench-artifacts")
    parser.add_argument("--quiet-wait", type=float, default=600.0,
                        help="seconds to wait for a load average under 1 before the runs")
    options = parser.parse_args()

    starts = contenders(options.program, options.plain)
    results = {name: [] for name, _ in starts}
    start_loads = wait_for_quiet(options.quiet_wait)
    if start_loads[0] >= QUIET_LOAD:
        print(f"!!! the load average is still {start_loads[0]:.2f}: the machine is loaded !!!",
              flush=True)
    with harness.Session(options.program, options.artifacts) as session:
        session.start_display()
        recorder = MapRecorder(session.display)
        env = session.env()
        started = time.monotonic()
        machine_before, own_before = machine_busy_seconds(), own_busy_seconds(session)
        try:
            # One warm-up start each, not counted: the first start reads everything from disk.
            for _, command in starts:
                one_start(session, recorder, command, env)
            for run in range(options.runs):
                # Alternate, and turn the order round every run, so that a burst of load from
                # elsewhere falls on each about evenly.
                order = starts if run % 2 == 0 else list(reversed(starts))
                for name, command in order:
                    results[name].append(one_start(session, recorder, command, env))
        finally:
            recorder.close()
        others = max(0.0, (machine_busy_seconds() - machine_before)
                     - (own_busy_seconds(session) - own_before)) / (time.monotonic() - started)

    loaded = start_loads[0] >= QUIET_LOAD or others >= QUIET_OTHERS
    end_loads = load_averages()
    print(f"start-up: {options.runs} alternating runs each, on Xvfb with openbox; load average "
          f"{' '.join(f'{load:.2f}' for load in start_loads)} when the runs began, "
          f"{' '.join(f'{load:.2f}' for load in end_loads)} at the end (the runs' own included); "
          f"other processes took {others:.2f} processors meanwhile")
    if loaded:
        print(loaded_warning(start_loads, others))
    print("medians, spread (min..max) in brackets; ratio = this median / plain Qt's median")
    labels = [("window mapped", 0, "ms", 1e3), ("drawing settled", 1, "ms", 1e3),
              ("processor time", 2, "ms", 1e3), ("peak resident", 3, "MB", 1 / 1e6)]
    baseline = {index: statistics.median(r[index] for r in results["plain Qt"]) for _, index, _, _ in labels}
    print(f"{'':18}" + "".join(f"{name:>32}" for name, _ in starts))
    for label, index, unit, scale in labels:
        cells = []
        for name, _ in starts:
            values = [r[index] for r in results[name]]
            median = statistics.median(values)
            low, high = spread(values)
            ratio = median / baseline[index] if baseline[index] else float("nan")
            cells.append(f"{median * scale:7.1f} {unit} [{low * scale:.0f}..{high * scale:.0f}] {ratio:5.2f}x")
        print(f"{label:18}" + "".join(f"{cell:>32}" for cell in cells))
    # Pair by pair: each run's program start against the plain start of the same run.
    for index, (label, _, _, _) in enumerate(labels):
        pairs = [p[index] / q[index] for p, q in zip(results["program"], results["plain Qt"]) if q[index]]
        if pairs:
            print(f"pairwise {label}: median ratio {statistics.median(pairs):.2f}x "
                  f"[{min(pairs):.2f}..{max(pairs):.2f}]")
    if loaded:
        print(loaded_warning(start_loads, others))


if __name__ == "__main__":
    main()
