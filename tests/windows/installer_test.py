#!/usr/bin/env python3
# The Windows installer under Wine, as a user would meet it: a silent install into the default
# folder, the Start-menu entry named 禾禾聊天窗口, the installed program started from there showing
# its window and closing with exit code 0, and a silent uninstall that leaves no file behind.
#
#   installer_test.py --installer PATH --prefix PREFIX --artifacts DIR

import argparse
import os
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
import wine_prefix  # noqa: E402

NAME = "禾禾聊天窗口"
# Wine's own bookkeeping and scratch space, which change whatever a program does.
IGNORED = ("windows/", "users/root/Temp/", "users/root/AppData/Local/Temp/")


def files_under(drive):
    found = set()
    for folder, _, names in os.walk(drive):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), drive)
            if not path.startswith(IGNORED):
                found.add(path)
    return found


def wine(session, *command):
    """Runs a Windows program of the prefix to its end, with every process it started."""
    env = session.env()
    subprocess.run(["wine", *command], env=env, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--artifacts", required=True)
    options = parser.parse_args()
    prefix = wine_prefix.ensure(options.prefix)
    drive = os.path.join(prefix, "drive_c")
    folder = os.path.join(drive, "Program Files", NAME)
    program = os.path.join(folder, "hehe-chat.exe")
    os.environ["HEHE_WINE_PREFIX"] = prefix
    session = harness.Session(program, options.artifacts)
    try:
        session.start_display()
        before = files_under(drive)
        wine(session, os.path.abspath(options.installer), "/S")
        installed = files_under(drive) - before
        print("installed:", *sorted(installed), sep="\n  ", flush=True)
        harness.check(os.path.isfile(program), f"no program at {program}")
        harness.check(os.path.isfile(os.path.join(folder, "Uninstall.exe")), "no uninstaller")
        shortcuts = [path for path in installed if path.endswith(f"/{NAME}/{NAME}.lnk") and "Start Menu" in path]
        harness.check(len(shortcuts) == 1, f"one Start-menu entry named {NAME} (installed: {sorted(installed)})")

        session.start()
        harness.check_equal(session.title(), harness.WINDOW_TITLE, "title of the installed program")
        session.screenshot("installed")
        session.key("Escape")
        harness.check_equal(session.wait_exit(), 0, "exit code")

        wine(session, os.path.join(folder, "Uninstall.exe"), "/S")
        left = files_under(drive) - before
        harness.check(not left, f"files left after the uninstall: {sorted(left)}")
        harness.check(not os.path.exists(folder), f"{folder} is still there")
    except BaseException:
        traceback.print_exc()
        print(session.diagnostics(), flush=True)
        print("FAILED: installer", flush=True)
        return 1
    finally:
        session.close()
    print("PASSED: installer", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
