#!/usr/bin/env python3
# Start-up in instructions: the program and the plain Qt program each started under callgrind on
# one private virtual display with openbox, counted from the first instruction to the request
# that maps the window and to the first settled frame. Instruction counts do not depend on what
# else the machine runs, so this is the comparison that holds while the processor is shared; the
# wall-clock figures come from startup_bench.py on a quiet machine.
#
# The settled frame is learnt first from a start without callgrind: the frame's pixels once they
# have stayed the same for a while, and every picture the caret's blinking shows afterwards. The
# start under callgrind is then counted until its frame first shows one of those pictures; a first
# part of the count ends where the toolkit asks the X server to map the window (xcb_map_window).
# Figures, never asserted. Python standard library and valgrind.
#
# The dumps stay in the artifacts folder for callgrind_annotate.
#
#   startup_callgrind.py --program build-bench/hehe-chat --plain build-bench/bench/plain_window
#       [--runs 3]

import argparse
import os
import statistics
import subprocess
import time

import startup_bench
from startup_bench import harness

# Long enough to see both phases of the caret's blinking (500 ms each).
CARET_WATCH = 1.4
CALLGRIND_TIMEOUT = 300.0


def settled_pictures(session, recorder, command, env):
    """The pictures of the frame once its drawing has settled, caret on and off."""
    started = time.monotonic()
    process = startup_bench.spawn(command, env)
    try:
        frame, _ = startup_bench.wait_for_mapping(session, recorder, process, started,
                                                  started + startup_bench.START_TIMEOUT)
        last, last_change = None, time.monotonic()
        while time.monotonic() - last_change < startup_bench.SETTLE_QUIET:
            digest = startup_bench.frame_digest(session, frame)
            if digest != last:
                last, last_change = digest, time.monotonic()
            time.sleep(startup_bench.SAMPLE_INTERVAL)
        pictures = {last}
        watch_end = time.monotonic() + CARET_WATCH
        while time.monotonic() < watch_end:
            pictures.add(startup_bench.frame_digest(session, frame))
            time.sleep(startup_bench.SAMPLE_INTERVAL)
        pictures.discard(None)
        return pictures
    finally:
        startup_bench.stop(session, process)


def counted_start(session, recorder, command, env, pictures, output):
    """Starts the command under callgrind, dumps the counts when it first asks for its window to
    be mapped and when the frame first shows a settled picture, and returns the two dumps' file
    names."""
    started = time.monotonic()
    process = startup_bench.spawn(
        ["valgrind", "--tool=callgrind", "--vgdb=yes", "--dump-before=xcb_map_window",
         f"--callgrind-out-file={output}", *command],
        env)
    try:
        frame, _ = startup_bench.wait_for_mapping(session, recorder, process, started,
                                                  started + CALLGRIND_TIMEOUT)
        deadline = time.monotonic() + CALLGRIND_TIMEOUT
        while startup_bench.frame_digest(session, frame) not in pictures:
            if time.monotonic() > deadline or process.poll() is not None:
                raise harness.HarnessError(f"{command[0]} never showed its settled picture")
            time.sleep(startup_bench.SAMPLE_INTERVAL)
        subprocess.run(["callgrind_control", "--dump=settled", str(process.pid)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapping, settled = f"{output}.1", f"{output}.2"
        harness.wait_for(lambda: os.path.exists(settled) and "totals:" in open(settled).read(),
                         "callgrind's dump", timeout=60)
        return mapping, settled
    finally:
        startup_bench.stop(session, process)


def total_instructions(dump):
    with open(dump) as handle:
        for line in handle:
            if line.startswith("totals:"):
                return int(line.split()[1])
    raise harness.HarnessError(f"no totals in {dump}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    startup_bench.add_start_arguments(parser, runs=1, artifacts="startup-callgrind-artifacts")
    options = parser.parse_args()

    contenders = startup_bench.contenders(options.program, options.plain)
    # Per start: instructions to the map request and to the first settled frame.
    counts = {name: [] for name, _ in contenders}
    dumps = {name: [] for name, _ in contenders}
    with harness.Session(options.program, options.artifacts) as session:
        session.start_display()
        recorder = startup_bench.MapRecorder(session.display)
        env = session.env()
        try:
            for index, (name, command) in enumerate(contenders):
                pictures = settled_pictures(session, recorder, command, env)
                for run in range(options.runs):
                    output = os.path.join(session.artifacts, f"callgrind.{index}.{run}")
                    for stale in (output, f"{output}.1", f"{output}.2"):
                        if os.path.exists(stale):
                            os.remove(stale)
                    mapping, settled = counted_start(session, recorder, command, env, pictures,
                                                     output)
                    dumps[name].append(settled)
                    before_mapping = total_instructions(mapping)
                    counts[name].append((before_mapping,
                                         before_mapping + total_instructions(settled)))
        finally:
            recorder.close()

    print(f"start-up in instructions (callgrind), {options.runs} run(s) each; medians, spread in "
          f"brackets; ratio = this median / plain Qt's median")
    print(f"{'':22}" + "".join(f"{name:>32}" for name, _ in contenders))
    for label, index in (("to the map request", 0), ("to the settled frame", 1)):
        baseline = statistics.median(count[index] for count in counts["plain Qt"])
        cells = []
        for name, _ in contenders:
            values = [count[index] for count in counts[name]]
            median = statistics.median(values)
            cells.append(f"{median / 1e6:6.1f} M [{min(values) / 1e6:.1f}..{max(values) / 1e6:.1f}]"
                         f" {median / baseline:5.2f}x")
        print(f"{label:22}" + "".join(f"{cell:>32}" for cell in cells))
    print("the dumps of the last start of each, for callgrind_annotate (.1 to the map request, .2 "
          "from there to the settled frame):")
    for name, _ in contenders:
        print(f"{name:22}{dumps[name][-1][:-2]}")


if __name__ == "__main__":
    main()
