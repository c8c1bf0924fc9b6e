#!/usr/bin/python3
# Runs Orca (its arguments follow) with its debug log written line by line: Orca leaves the file
# block-buffered, so a test that follows what it speaks would see it only kilobytes later.

import builtins
import runpy
import sys

ORCA = "/usr/bin/orca"
log = sys.argv[sys.argv.index("--debug-file") + 1]
plain_open = builtins.open


def open_log_line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode and not args and "buffering" not in kwargs:
        return plain_open(file, mode, 1, **kwargs)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = open_log_line_buffered
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
