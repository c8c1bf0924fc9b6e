#!/usr/bin/env python3
# The Wine prefix the Windows build's tests run in: made once (about 20 s), then reused by every
# test of the run. Python standard library only.
#
#   wine_prefix.py ensure PREFIX [--dpi N]   makes PREFIX unless it is there already
#
# What the prefix holds besides Wine's defaults, and why:
# - a font link from Wine's dialog and message-box font (Tahoma) to a Chinese font, so that the
#   window's and the message boxes' Chinese texts do not come out as boxes in any locale;
# - the face that Chinese texts of the system's own dialogs ask for by name (宋体, SimSun: the
#   installer's pages, say) replaced by that Chinese font, which Wine does not have otherwise;
# - Wine's own window decorations instead of the window manager's ("Decorated" off): the X window
#   is then the whole Windows window, frame included, so the tests read the outer rectangle from
#   the X window's geometry;
# - the display's dots per inch (96 unless asked otherwise), which the program scales its layout by.

import argparse
import fcntl
import os
import subprocess
import sys
import tempfile

# The Chinese font the tests install (fonts-wqy-microhei), as Wine's font link names it.
CHINESE_FONT = "wqy-microhei.ttc,WenQuanYi Micro Hei"
# The Chinese faces that programs ask for by name.
REPLACED_FACES = ("宋体", "SimSun")
# The faces Wine draws dialogs, message boxes and controls with.
LINKED_FACES = ("Tahoma", "Tahoma Bold", "MS Shell Dlg", "MS Shell Dlg 2", "Microsoft Sans Serif", "Segoe UI")
DEFAULT_DPI = 96
MARKER = "hehe-chat-prefix"


def wine_env(prefix):
    env = dict(os.environ)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    # Neither the .NET nor the HTML runtime is needed, and installing them would ask on screen.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    return env


def multi_string(*values):
    """A REG_MULTI_SZ value as regedit's hex(7) notation."""
    data = "".join(value + "\0" for value in values) + "\0"
    return "hex(7):" + ",".join(f"{byte:02x}" for byte in data.encode("utf-16-le"))


def registry_file(dpi):
    lines = ["Windows Registry Editor Version 5.00", ""]
    lines.append(r"[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink]")
    for face in LINKED_FACES:
        lines.append(f'"{face}"={multi_string(CHINESE_FONT)}')
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    lines += [f'"{face}"="{CHINESE_FONT.split(",")[1]}"' for face in REPLACED_FACES]
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"Decorated"="N"']
    lines += ["", r"[HKEY_CURRENT_USER\Control Panel\Desktop]", f'"LogPixels"=dword:{dpi:08x}']
    lines += ["", r"[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts]",
              f'"LogPixels"=dword:{dpi:08x}']
    return "\r\n".join(lines) + "\r\n"


def run(command, env):
    subprocess.run(command, env=env, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def set_dpi(prefix, dpi):
    """Sets the prefix's dots per inch (Wine must not be running in it)."""
    env = wine_env(prefix)
    with tempfile.NamedTemporaryFile("w", suffix=".reg", encoding="utf-16", delete=False) as handle:
        handle.write(registry_file(dpi))
        path = handle.name
    try:
        run(["wine", "regedit", "/S", path], env)
        run(["wineserver", "-w"], env)
    finally:
        os.unlink(path)


def ensure(prefix, dpi=DEFAULT_DPI):
    """Makes the prefix unless a finished one is there; safe when several tests ask at once."""
    prefix = os.path.abspath(prefix)
    marker = os.path.join(prefix, MARKER)
    if os.path.exists(marker):
        return prefix
    os.makedirs(os.path.dirname(prefix), exist_ok=True)
    with open(prefix + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(marker):
            return prefix
        env = wine_env(prefix)
        # Made without a display: nothing of it needs one.
        env.pop("DISPLAY", None)
        run(["wineboot", "-i"], env)
        run(["wineserver", "-w"], env)
        set_dpi(prefix, dpi)
        with open(marker, "w") as handle:
            handle.write(f"dpi {dpi}\n")
    return prefix


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("command", choices=["ensure"])
    parser.add_argument("prefix")
    parser.add_argument("--dpi", type=int, default=DEFAULT_DPI)
    options = parser.parse_args()
    ensure(options.prefix, options.dpi)
    return 0


if __name__ == "__main__":
    sys.exit(main())
