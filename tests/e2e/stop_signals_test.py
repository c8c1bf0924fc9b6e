#!/usr/bin/env python3
# The harness stops on SIGINT, SIGTERM and SIGHUP at its next wait, never where the signal
# arrives: a signal that interrupted the subprocess module inside one of its locked sections once
# left `run.sh` (harness.py serve) hanging in its clean-up. Runs as one ctest test; the second
# case starts `harness.py serve` with the program on a private display and stops it with SIGINT.

import argparse
import os
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402
from harness import check, check_equal  # noqa: E402

HARNESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness.py")


def a_signal_inside_a_locked_section_is_taken_at_the_next_wait():
    harness.stop_on_signals((signal.SIGINT,))
    lock = threading.Lock()
    lock.acquire()
    # As when Ctrl+C arrives while the subprocess module holds its lock: the handler must let
    # the section run to its end.
    signal.raise_signal(signal.SIGINT)
    lock.release()
    try:
        harness.wait_for(lambda: False, "nothing", timeout=5)
    except harness._Stop:
        return
    raise AssertionError("the wait after the signal did not stop")


def serve_stops_on_ctrl_c(binary, artifacts):
    """SIGINT while the program starts and while it runs: serve exits with 0 promptly both times."""
    for moment in ("virtual display", "press Ctrl+C"):
        serve = subprocess.Popen(
            [sys.executable, HARNESS, "serve", "--binary", binary,
             "--screenshot", os.path.join(artifacts, "serve.png")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        )
        try:
            output = []
            for line in serve.stdout:
                output.append(line)
                if moment in line:
                    serve.send_signal(signal.SIGINT)
                    break
            started = time.monotonic()
            code = serve.wait(60)
            output.append(serve.stdout.read())
            print(f"serve stopped {time.monotonic() - started:.1f} s after SIGINT at {moment!r}", flush=True)
            check_equal(code, 0, f"serve's exit code after SIGINT at {moment!r}; output {''.join(output)!r}")
            check("stopping" in "".join(output), f"serve says it stops: {''.join(output)!r}")
        finally:
            if serve.poll() is None:
                serve.kill()
                serve.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    os.makedirs(options.artifacts, exist_ok=True)
    a_signal_inside_a_locked_section_is_taken_at_the_next_wait()
    serve_stops_on_ctrl_c(os.path.abspath(options.binary), options.artifacts)
    print("PASSED: stop_signals", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
