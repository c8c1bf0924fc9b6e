#!/usr/bin/env python3
# Two shakes of the Windows program beside the plain Win32 program (plain_window_win32, whose
# shake button moves its window through the same 28 places, 40 ms apart, on a timer), both under
# Wine on a private virtual display with openbox, as the Windows build's end-to-end tests run
# them. For each round and program: the shake button clicked, the window back in its place and
# still, clicked again, back and still; the processor time of the Windows process (all its
# threads) and of the Wine server over the two shakes, the same over as long a time of the
# window left alone, and over two more shakes. Figures, never asserted.
#
# With --calls N, N more rounds each count the requests to the Wine server over two shakes after
# two first ones, from the trace of a Wine server started for the round: what the program asks
# of the system, which does not depend on the machine's load as processor times do (the trace
# slows the server, so these rounds are not timed).
#
#   windows_shake_bench.py --program build-windows/hehe-chat.exe
#       --plain build-windows/bench/windows/plain_window_win32.exe [--rounds 5] [--calls 3]

import argparse
import collections
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
import wine_prefix  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
SHAKES = 2
# One shake is 28 moves 40 ms apart; the window counts as back once it has held its first place
# this long after at least one shake's time.
SHAKE_SECONDS = 28 * 0.040
STILL_SECONDS = 0.3


def processor_seconds(pid):
    with open(f"/proc/{pid}/stat") as handle:
        fields = handle.read().rsplit(")", 1)[1].split()
    # utime and stime, the 14th and 15th fields of the line.
    return (int(fields[11]) + int(fields[12])) / TICKS


def wine_server_pid(env):
    found = subprocess.run(["pgrep", "-f", "wineserver"], capture_output=True, text=True).stdout.split()
    prefix = env["WINEPREFIX"]
    for pid in found:
        try:
            with open(f"/proc/{pid}/environ", "rb") as handle:
                if f"WINEPREFIX={prefix}".encode() in handle.read().split(b"\0"):
                    return int(pid)
        except OSError:
            continue
    return None


def back_and_still(session, place, started):
    seen = []

    def still():
        seen.append((time.monotonic(), session.frame_rect()[:2]))
        if time.monotonic() - started < SHAKE_SECONDS or seen[-1][1] != place:
            seen.clear()
            return False
        return seen[-1][0] - seen[0][0] >= STILL_SECONDS

    harness.wait_for(still, "the window back in its place", timeout=30, interval=0.05)


def one_round(binary, artifacts):
    """(processor seconds of the program, of the Wine server, wall seconds) over two shakes,
    then the same over as long a time left alone."""
    with harness.Session(binary, artifacts) as session:
        session.start_display()
        session.start()
        session.wait_until_still(1.0)
        time.sleep(1.0)
        server = wine_server_pid(session.env())
        pid = session.program.pid
        place = session.frame_rect()[:2]
        start = (processor_seconds(pid), processor_seconds(server) if server else 0.0, time.monotonic())
        for _ in range(SHAKES):
            session.click(harness.SHAKE_BUTTON)
            back_and_still(session, place, time.monotonic())
        end = (processor_seconds(pid), processor_seconds(server) if server else 0.0, time.monotonic())
        shaking = tuple(b - a for a, b in zip(start, end))
        time.sleep(shaking[2])
        idle_end = (processor_seconds(pid), processor_seconds(server) if server else 0.0, time.monotonic())
        idle = tuple(b - a for a, b in zip(end, idle_end))
        # Two more: the program's first shake also makes its history box a multi-line one.
        for _ in range(SHAKES):
            session.click(harness.SHAKE_BUTTON)
            back_and_still(session, place, time.monotonic())
        again_end = (processor_seconds(pid), processor_seconds(server) if server else 0.0, time.monotonic())
        again = tuple(b - a for a, b in zip(idle_end, again_end))
        return shaking, idle, again


def request_counts(trace):
    """{request: times asked} in a part of the Wine server's trace (wineserver -d1): one line
    "<thread>: <request>( <fields> )" for each request, and one "<thread>: <request>() = ..."
    for its reply, which is not counted."""
    counts = collections.Counter()
    for line in trace.splitlines():
        found = REQUEST_LINE.match(line)
        if found and not found.group(2):
            counts[found.group(1)] += 1
    return counts


REQUEST_LINE = re.compile(r"[0-9a-f]{4,8}: (\w+)\((\) = )?")


def counted_round(binary, artifacts):
    """{request: times asked} of every client of the Wine server over two shakes after two first
    ones: a Wine server of the session's own traces every request."""
    with harness.Session(binary, artifacts) as session:
        session.start_display()
        env = session.env()
        wine_prefix.ensure(session.wine_prefix)
        # The prefix's server as wine_prefix.ensure left it is ended; this one traces.
        for flag in ("-k", "-w"):
            subprocess.run(["wineserver", flag], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        trace_path = os.path.join(session.artifacts, "server-trace.txt")
        with open(trace_path, "wb") as trace:
            server = subprocess.Popen(["wineserver", "--foreground", "--debug=1"], env=env,
                                      stdout=trace, stderr=trace)
        session.keep_helper(server)
        time.sleep(1.0)
        session.start()
        session.wait_until_still(1.0)
        place = session.frame_rect()[:2]
        for _ in range(SHAKES):
            session.click(harness.SHAKE_BUTTON)
            back_and_still(session, place, time.monotonic())
        time.sleep(1.0)
        start = os.path.getsize(trace_path)
        for _ in range(SHAKES):
            session.click(harness.SHAKE_BUTTON)
            back_and_still(session, place, time.monotonic())
        end = os.path.getsize(trace_path)
    with open(trace_path, "rb") as trace:
        trace.seek(start)
        return request_counts(trace.read(end - start).decode("utf-8", "replace"))


def print_calls(contenders, counted):
    print()
    print(f"Requests to the Wine server over two shakes after two first ones (its trace), "
          f"{len(next(iter(counted.values())))} rounds each: medians, spread in brackets")
    print(f"{'':34}" + "".join(f"{name:>26}" for name, _ in contenders) + f"{'ratio':>8}")
    kinds = collections.Counter()
    for rounds in counted.values():
        for counts in rounds:
            kinds.update(counts)
    rows = [("all requests", None)] + [(kind, kind) for kind, _ in kinds.most_common(8)]
    for label, kind in rows:
        medians = []
        cells = []
        for name, _ in contenders:
            values = [counts[kind] if kind else sum(counts.values()) for counts in counted[name]] or [float("nan")]
            median = statistics.median(values)
            medians.append(median)
            cells.append(f"{median:7.0f} [{min(values):.0f}..{max(values):.0f}]")
        ratio = medians[0] / medians[1] if medians[1] else float("nan")
        print(f"{label:34}" + "".join(f"{cell:>26}" for cell in cells) + f"{ratio:7.2f}x")
    ratios = [requests(p) / requests(q) for p, q in zip(*(counted[name] for name, _ in contenders))]
    print("all requests, round by round: " + ", ".join(f"{r:.2f}x" for r in ratios))


def alternate(contenders, rounds, artifacts, measure):
    """{name: [measure(binary, its artifacts) of each round]}, the contenders in turn, the order
    reversed every other round."""
    results = {name: [] for name, _ in contenders}
    for run in range(rounds):
        order = contenders if run % 2 == 0 else list(reversed(contenders))
        for name, binary in order:
            try:
                results[name].append(measure(binary, os.path.join(artifacts, name.replace(" ", "-"))))
            except harness.HarnessError as error:
                # A loaded machine can leave a move behind; the round is left out, and said so.
                print(f"round {run + 1}, {name}: left out: {error}", flush=True)
    return results


def requests(counts):
    """All requests in request_counts()."""
    return sum(counts.values())


def print_times(contenders, results, rounds):
    with open("/proc/loadavg") as handle:
        load = " ".join(handle.read().split()[:3])
    print(f"Two shakes under Wine: {rounds} alternating rounds each, on Xvfb with openbox; "
          f"load average {load}")
    print("medians, spread (min..max) in brackets; ratio = the program's median / the plain program's")
    print(f"{'':34}" + "".join(f"{name:>26}" for name, _ in contenders) + f"{'ratio':>8}")
    rows = [("two shakes, program process", 0, 0), ("two shakes, Wine server", 0, 1),
            ("two shakes, wall time", 0, 2), ("as long idle, program process", 1, 0),
            ("two more shakes, program process", 2, 0), ("two more shakes, Wine server", 2, 1)]
    for label, phase, index in rows:
        medians = []
        cells = []
        for name, _ in contenders:
            values = [r[phase][index] * 1e3 for r in results[name]] or [float("nan")]
            median = statistics.median(values)
            medians.append(median)
            cells.append(f"{median:7.0f} ms [{min(values):.0f}..{max(values):.0f}]")
        ratio = medians[0] / medians[1] if medians[1] else float("nan")
        print(f"{label:34}" + "".join(f"{cell:>26}" for cell in cells) + f"{ratio:7.2f}x")
    for name, _ in contenders:
        shares = [r[0][0] / r[0][2] * 100 for r in results[name]] or [float("nan")]
        print(f"{name}: {statistics.median(shares):.1f} % of a processor during the shakes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--plain", required=True)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--calls", type=int, default=0, help="rounds that count requests to the Wine server")
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "windows-shake-artifacts"))
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    # Both in the program's prefix, made first if need be.
    os.environ.setdefault("HEHE_WINE_PREFIX", os.path.join(os.path.dirname(program), "wine-prefix"))
    wine_prefix.ensure(os.environ["HEHE_WINE_PREFIX"])
    contenders = [("program", program), ("plain Win32", os.path.abspath(options.plain))]
    results = alternate(contenders, options.rounds, options.artifacts, one_round)
    counted = alternate(contenders, options.calls, options.artifacts, counted_round)
    if options.rounds:
        print_times(contenders, results, options.rounds)
    if all(counted.values()):
        print_calls(contenders, counted)


if __name__ == "__main__":
    main()
