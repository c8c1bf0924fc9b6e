#!/usr/bin/env python3
# The Windows program's start-up side by side with the plain Win32 program with the same seven
# controls (plain_window_win32), both started in turn under Wine on one private virtual display
# with openbox, as the Windows build's end-to-end tests run them. For each start, from the spawn:
# the window mapped, the drawing settled, the processor time and the peak resident memory of the
# Windows process when the drawing has settled (startup_bench.py measures the same way). The
# Wine server keeps running between starts, so these are warm starts, as a user's second start
# is. Also prints the size of both programs stripped. Figures, never asserted.
#
#   windows_startup_bench.py --program build-windows/hehe-chat.exe
#       --plain build-windows/bench/windows/plain_window_win32.exe [--runs 15]

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
import startup_bench  # noqa: E402
import wine_prefix  # noqa: E402


def stripped_size(program):
    with tempfile.TemporaryDirectory() as folder:
        stripped = os.path.join(folder, "stripped.exe")
        subprocess.run(["x86_64-w64-mingw32-strip", "-o", stripped, program], check=True)
        return os.path.getsize(stripped)


def run_starts(program, plain, runs, artifacts):
    """{"program": [...], "plain Win32": [...]}: per start, (mapped, settled, processor seconds,
    peak resident bytes), after one warm-up start each."""
    contenders = [("program", ["wine", program]), ("plain Win32", ["wine", plain])]
    results = {name: [] for name, _ in contenders}
    with harness.Session(program, artifacts) as session:
        wine_prefix.ensure(session.wine_prefix)
        session.start_display()
        recorder = startup_bench.MapRecorder(session.display)
        env = session.env()
        try:
            # One warm-up start each, not counted: the first start starts the Wine server and
            # reads everything from disk.
            for _, command in contenders:
                startup_bench.one_start(session, recorder, command, env)
            for run in range(runs):
                order = contenders if run % 2 == 0 else list(reversed(contenders))
                for name, command in order:
                    results[name].append(startup_bench.one_start(session, recorder, command, env))
        finally:
            recorder.close()
    return results


def print_starts(results, runs, program, plain):
    with open("/proc/loadavg") as handle:
        load = " ".join(handle.read().split()[:3])
    print(f"Windows start-up under Wine: {runs} alternating warm runs each, on Xvfb with "
          f"openbox; load average {load}")
    print("medians, spread (min..max) in brackets; ratio = the program's median / the plain program's")
    labels = [("window mapped", 0, "ms", 1e3), ("drawing settled", 1, "ms", 1e3),
              ("processor time", 2, "ms", 1e3), ("peak resident", 3, "MB", 1 / 1e6)]
    print(f"{'':18}" + "".join(f"{name:>28}" for name in results) + f"{'ratio':>8}")
    for label, index, unit, scale in labels:
        medians = []
        cells = []
        for name in results:
            values = [r[index] for r in results[name]]
            median = statistics.median(values)
            medians.append(median)
            cells.append(f"{median * scale:7.1f} {unit} [{min(values) * scale:.0f}..{max(values) * scale:.0f}]")
        ratio = medians[0] / medians[1] if medians[1] else float("nan")
        print(f"{label:18}" + "".join(f"{cell:>28}" for cell in cells) + f"{ratio:7.2f}x")
    sizes = [stripped_size(program), stripped_size(plain)]
    print(f"{'stripped size':18}{sizes[0] / 1024:>24.0f} KiB{sizes[1] / 1024:>24.0f} KiB"
          f"{sizes[0] / sizes[1]:7.2f}x")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--plain", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "windows-startup-artifacts"))
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    results = run_starts(program, os.path.abspath(options.plain), options.runs, options.artifacts)
    print_starts(results, options.runs, program, os.path.abspath(options.plain))


if __name__ == "__main__":
    main()
