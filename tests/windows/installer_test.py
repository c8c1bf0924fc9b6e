#!/usr/bin/env python3
# The Windows installer under Wine, as a user would meet it: a silent install into the default
# folder, the Start-menu entry named 禾禾聊天窗口, the installed program started from there showing
# its window and closing with exit code 0, and a silent uninstall that leaves no file behind.
# Before each, the installer and the uninstaller are shown on a system set to English and must
# speak Chinese all the same; they are left again without changing anything. Then an install
# through the installer's pages, whose last page starts the program; and SHA256SUMS beside the
# installer gives the sums of the installer and the zip.
#
#   installer_test.py --installer PATH --prefix PREFIX --artifacts DIR

import argparse
import hashlib
import os
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
import wine_prefix  # noqa: E402

NAME = "禾禾聊天窗口"
# The titles of the installer's and the uninstaller's windows in Simplified Chinese.
SETUP_TITLE = f"{NAME} 安装"
UNINSTALL_TITLE = f"{NAME} 卸载"
# The system's language the installer must not follow: Wine takes the C locale for English
# (United States). Its UTF-8 form keeps the Chinese folder names readable to Wine.
ENGLISH = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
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


def windows_titled(session, title):
    # NSIS's Chinese texts end the uninstaller's title with a space.
    clients = session.x.get_cardinals(session.x.root, "_NET_CLIENT_LIST") or []
    return [window for window in clients if (session.title(window) or "").strip() == title]


def shown_in_chinese(session, command, title, screenshot, leave):
    """Starts an installer or uninstaller with its pages on screen, on a system set to English,
    waits for its window under the Chinese title, and has leave(window) close it again."""
    env = {**session.env(), **ENGLISH}
    process = subprocess.Popen(["wine", *command], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = harness.wait_for(lambda: (windows_titled(session, title) or [None])[0],
                                  f"a window titled {title!r}", timeout=60)
        harness.wait_for(lambda: session.active_window() == window, f"{title!r} to get the focus")
        session.screenshot(screenshot)
        leave(window)
        process.wait(timeout=60)
        subprocess.run(["wineserver", "-w"], env=env, timeout=120)
    finally:
        harness._stop(process)


def cancel_setup(session, window):
    # Cancelling asks first, in a box with the installer's title; its default button agrees.
    # A key that comes while the window is still taking the focus is lost, so Esc is pressed
    # again until the box is there.
    def question():
        box = next((w for w in windows_titled(session, SETUP_TITLE) if w != window), None)
        if box is None and session.active_window() == window:
            session.key("Escape")
        return box

    box = harness.wait_for(question, "the installer's question whether to cancel", interval=1.0)
    harness.wait_for(lambda: session.active_window() == box, "the question to get the focus")
    session.screenshot("setup-cancel")
    session.key("Return")


def cancel_uninstall(session, _window):
    session.key("Escape")


def check_sums(installer):
    """SHA256SUMS beside the installer lists the installer and the zip, in the form sha256sum -c
    reads, with the sums of the files as they are."""
    folder = os.path.dirname(installer)
    zip_name = os.path.basename(installer)[:-len(".exe")] + ".zip"
    with open(os.path.join(folder, "SHA256SUMS"), encoding="ascii") as handle:
        listed = {}
        for line in handle.read().splitlines():
            digest, separator, name = line.partition("  ")
            harness.check(separator and len(digest) == 64, f"a malformed line in SHA256SUMS: {line!r}")
            listed[name] = digest
    for name in (os.path.basename(installer), zip_name):
        harness.check(name in listed, f"{name} is not in SHA256SUMS (listed: {sorted(listed)})")
    for name, digest in listed.items():
        with open(os.path.join(folder, name), "rb") as handle:
            actual = hashlib.sha256(handle.read()).hexdigest()
        harness.check_equal(actual, digest, f"the sum of {name}")


def install_through_pages(session, installer):
    """Installs with the installer's pages on screen, taking every default (Next, Next, Install,
    then Finish with "run" ticked), and returns the program's window that the last page
    started. Enter goes only to the installer's own window, never to the program's."""
    process = subprocess.Popen(["wine", installer], env=session.env(), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        setup = harness.wait_for(lambda: (windows_titled(session, SETUP_TITLE) or [None])[0],
                                 "the installer's window", timeout=60)

        def started_program():
            program = (windows_titled(session, NAME) or [None])[0]
            if program is None and session.active_window() == setup:
                session.key("Return")
            return program

        window = harness.wait_for(started_program, "the program started by the last page",
                                  timeout=120, interval=1.5)
        process.wait(timeout=60)
        harness.check(not windows_titled(session, SETUP_TITLE), "the installer's window is still open")
        return window
    finally:
        harness._stop(process)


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
        shown_in_chinese(session, [os.path.abspath(options.installer)], SETUP_TITLE, "setup",
                         lambda window: cancel_setup(session, window))
        harness.check(files_under(drive) == before, "the cancelled installer left files behind")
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

        uninstaller = os.path.join(folder, "Uninstall.exe")
        shown_in_chinese(session, [uninstaller], UNINSTALL_TITLE, "uninstall",
                         lambda window: cancel_uninstall(session, window))
        harness.check(os.path.isfile(program), "the cancelled uninstaller removed the program")
        wine(session, uninstaller, "/S")
        left = files_under(drive) - before
        harness.check(not left, f"files left after the uninstall: {sorted(left)}")
        harness.check(not os.path.exists(folder), f"{folder} is still there")

        check_sums(os.path.abspath(options.installer))
        window = install_through_pages(session, os.path.abspath(options.installer))
        harness.wait_for(lambda: session.active_window() == window, "the started program to get the focus")
        session.screenshot("started-by-installer")
        session.key("Escape")
        harness.wait_for(lambda: not windows_titled(session, NAME), "the started program to close")
        subprocess.run(["wineserver", "-w"], env=session.env(), timeout=120)
        harness.check(os.path.isfile(program), f"no program at {program} after the install through the pages")
        wine(session, uninstaller, "/S")
        left = files_under(drive) - before
        harness.check(not left, f"files left after the second uninstall: {sorted(left)}")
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
