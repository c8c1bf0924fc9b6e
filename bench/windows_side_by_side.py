#!/usr/bin/env python3
# The Windows program beside the plain Win32 program in one table, all under Wine on private
# virtual displays with openbox: the start-up (windows_startup_bench.py), a send at an empty
# history and at 10 MiB (send_bench_win32, beside the same append made straight to the system's
# multi-line edit control, which is what a plain Win32 program would hold its history in),
# memory per character of a 10 MiB history (history_memory_bench.py; the plain program has no
# history, so the Linux program stands beside it when it is given) and two shakes
# (windows_shake_bench.py: processor time, and requests to the Wine server counted in its trace).
# Each part is measured as its own benchmark measures it, and its own table printed as it ends;
# the table side by side comes last. Figures, never asserted.
#
#   windows_side_by_side.py --program build-windows/hehe-chat.exe
#       --plain build-windows/bench/windows/plain_window_win32.exe
#       --send-bench build-windows/bench/windows/send_bench_win32.exe
#       [--linux build-bench/hehe-chat] [--starts 15] [--shakes 5] [--counted-shakes 3]

import argparse
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
import history_memory_bench  # noqa: E402
import wine_prefix  # noqa: E402
import windows_shake_bench  # noqa: E402
import windows_startup_bench  # noqa: E402

NAN = float("nan")


def median(values):
    return statistics.median(values) if values else NAN


def send_figures(send_bench):
    """{row label: (at an empty history, at 10 MiB)} from send_bench_win32's table, run under
    Wine on a display of its own; the table printed as it comes."""
    output = subprocess.run(
        ["xvfb-run", "--auto-servernum", os.path.join(HERE, "..", "scripts", "wine-run.sh"), send_bench],
        capture_output=True, text=True, check=True).stdout
    print(output, flush=True)
    rows = {}
    for line in output.splitlines():
        label, _, rest = line.partition("  ")
        numbers = rest.split()
        if len(numbers) >= 2:
            try:
                rows[label.strip()] = (float(numbers[0]), float(numbers[1]))
            except ValueError:
                continue
    return rows


def memory_figures(binary, characters, artifacts):
    """(peak, settled) growth per character sent, in bytes; printed as history_memory_bench.py
    prints it."""
    before, peak, settled, shown = history_memory_bench.measure(binary, characters, artifacts)
    print(f"{binary:44}{before / 1e6:8.1f} MB{(peak - before) / characters:9.1f} B"
          f"{(settled - before) / characters:12.1f} B{shown:7.1f} s", flush=True)
    return (peak - before) / characters, (settled - before) / characters


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--plain", required=True)
    parser.add_argument("--send-bench", required=True)
    parser.add_argument("--linux", help="the Linux program, beside the Windows program's memory")
    parser.add_argument("--starts", type=int, default=15)
    parser.add_argument("--shakes", type=int, default=5, help="rounds of two shakes timed")
    parser.add_argument("--counted-shakes", type=int, default=3, help="rounds of two shakes counted")
    parser.add_argument("--mib", type=float, default=10)
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "windows-side-by-side-artifacts"))
    options = parser.parse_args()
    program = os.path.abspath(options.program)
    plain = os.path.abspath(options.plain)
    os.environ.setdefault("HEHE_WINE_PREFIX", os.path.join(os.path.dirname(program), "wine-prefix"))
    wine_prefix.ensure(os.environ["HEHE_WINE_PREFIX"])
    artifacts = os.path.abspath(options.artifacts)

    # (figure, the program's, the other's, what the other is, unit)
    rows = []

    print("== start-up", flush=True)
    starts = windows_startup_bench.run_starts(program, plain, options.starts, os.path.join(artifacts, "startup"))
    windows_startup_bench.print_starts(starts, options.starts, program, plain)
    for label, index, unit, scale in (("start-up: window mapped", 0, "ms", 1e3),
                                      ("start-up: processor time", 2, "ms", 1e3),
                                      ("start-up: peak resident memory", 3, "MB", 1e-6)):
        rows.append((label, median([r[index] for r in starts["program"]]) * scale,
                     median([r[index] for r in starts["plain Win32"]]) * scale, "plain Win32", unit))

    print("\n== a send", flush=True)
    sends = send_figures(os.path.abspath(options.send_bench))
    program_send = sends.get("send, processor time", (NAN, NAN))
    program_wall = sends.get("send (the program)", (NAN, NAN))
    edit_alone = next((value for label, value in sends.items() if label.startswith("the append alone")), (NAN, NAN))
    rows.append(("a send at an empty history: wall time", program_wall[0], edit_alone[0], "system's EDIT", "ms"))
    rows.append(("a send at 10 MiB of history: wall time", program_wall[1], edit_alone[1], "system's EDIT", "ms"))
    rows.append(("a send at 10 MiB: processor time", program_send[1], program_send[0], "at empty", "ms"))

    characters = int(options.mib * 1024 * 1024)
    print(f"== memory: {characters} characters of lines of 99 sent at once; growth per character")
    print(f"{'program':44}{'before':>10}{'peak/char':>11}{'settled/char':>14}{'send':>9}", flush=True)
    memory = memory_figures(program, characters, os.path.join(artifacts, "memory-windows"))
    linux = (memory_figures(os.path.abspath(options.linux), characters, os.path.join(artifacts, "memory-linux"))
             if options.linux else (NAN, NAN))
    rows.append((f"history of {options.mib:g} MiB: peak per character", memory[0], linux[0], "Linux program", "B"))
    rows.append((f"history of {options.mib:g} MiB: settled per character", memory[1], linux[1], "Linux program", "B"))

    contenders = [("program", program), ("plain Win32", plain)]
    shake_artifacts = os.path.join(artifacts, "shake")
    timed = windows_shake_bench.alternate(contenders, options.shakes, shake_artifacts, windows_shake_bench.one_round)
    counted = windows_shake_bench.alternate(contenders, options.counted_shakes, shake_artifacts,
                                            windows_shake_bench.counted_round)
    print("\n== two shakes", flush=True)
    if options.shakes:
        windows_shake_bench.print_times(contenders, timed, options.shakes)
    if all(counted.values()):
        windows_shake_bench.print_calls(contenders, counted)
    rows.append(("two shakes: processor time", median([r[0][0] * 1e3 for r in timed["program"]]),
                 median([r[0][0] * 1e3 for r in timed["plain Win32"]]), "plain Win32", "ms"))
    rows.append(("two more shakes: processor time", median([r[2][0] * 1e3 for r in timed["program"]]),
                 median([r[2][0] * 1e3 for r in timed["plain Win32"]]), "plain Win32", "ms"))
    rows.append(("two shakes: requests to the Wine server",
                 median([windows_shake_bench.requests(c) for c in counted["program"]]),
                 median([windows_shake_bench.requests(c) for c in counted["plain Win32"]]), "plain Win32", ""))

    with open("/proc/loadavg") as handle:
        load = " ".join(handle.read().split()[:3])
    print("\n== side by side")
    print(f"The Windows program beside the plain Win32 program, under Wine; load average {load}")
    print(f"medians: {options.starts} starts, {options.shakes} rounds of shakes timed and "
          f"{options.counted_shakes} counted; sends as send_bench_win32 takes them")
    print(f"{'':46}{'program':>14}{'beside it':>14}  {'':16}{'ratio':>7}")
    for label, mine, other, what, unit in rows:
        ratio = mine / other if other and other == other else NAN
        digits = 1 if unit else 0
        print(f"{label:46}{mine:11.{digits}f} {unit:2}{other:11.{digits}f} {unit:2}  {what:16}{ratio:6.2f}x")


if __name__ == "__main__":
    try:
        main()
    except harness.HarnessError as error:
        sys.exit(f"windows_side_by_side.py: {error}")
