#!/usr/bin/env python3
# Memory per character of history: the program, started on a private virtual display (under
# Wine for a .exe), is sent 10 MiB of lines of 99 characters pasted into its input box, and its
# resident memory is read from /proc before, at its peak and once it has settled. Per character
# means the growth over the memory before, divided by the characters sent. Give the Linux and
# the Windows program to see them side by side. Figures, never asserted.
#
#   history_memory_bench.py build-release/hehe-chat build-windows/hehe-chat.exe [--mib 10]

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402

SENT_TITLE = "发送成功！"
SETTLE_SECONDS = 5.0


def status(pid):
    """VmRSS and VmHWM of the process, in bytes."""
    values = {}
    with open(f"/proc/{pid}/status") as handle:
        for line in handle:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) * 1024
    return values["VmRSS"], values["VmHWM"]


def lines_of(characters):
    line = "x" * 98 + "\n"
    text = line * (characters // len(line) + 1)
    return text[:characters]


def measure(binary, characters, artifacts):
    with harness.Session(binary, artifacts) as session:
        session.start_display()
        session.start()
        session.wait_until_still(1.0)
        time.sleep(2.0)
        pid = session.program.pid
        before, _ = status(pid)
        text = lines_of(characters)
        session.set_clipboard(text)
        session.key("ctrl+v")
        # The paste has arrived once a letter typed after it is there to be sent.
        session.type_text("Z")
        sent = time.monotonic()
        session.key("Return")
        session.wait_title(SENT_TITLE, timeout=600)
        shown = time.monotonic() - sent
        session.wait_until_still(1.0)
        time.sleep(SETTLE_SECONDS)
        settled, peak = status(pid)
        return before, peak, settled, shown


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--mib", type=float, default=10)
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "history-memory-artifacts"))
    options = parser.parse_args()
    characters = int(options.mib * 1024 * 1024)
    print(f"History memory: {characters} characters of lines of 99 sent at once; resident memory "
          f"from /proc, growth over the memory before the send, per character sent")
    print(f"{'program':44}{'before':>10}{'peak/char':>11}{'settled/char':>14}{'send':>9}")
    for program in options.programs:
        before, peak, settled, shown = measure(
            program, characters, os.path.join(options.artifacts, os.path.basename(program)))
        print(f"{program:44}{before / 1e6:8.1f} MB{(peak - before) / characters:9.1f} B"
              f"{(settled - before) / characters:12.1f} B{shown:7.1f} s", flush=True)


if __name__ == "__main__":
    main()
