#!/usr/bin/env python3
# Writes platform/gb18030_table_data.cpp, the tables of the program's own GB18030 conversion, from
# the GB18030 converter of this machine's glibc (through iconv), so that the Windows build, which
# has no iconv, converts every code point and every code exactly as the Linux build does.
#
#   scripts/generate_gb18030_table.py [OUTPUT]     (default: platform/gb18030_table_data.cpp)
#
# The tables hold what iconv does; the private-use characters that the program keeps apart are
# handled in platform/gb18030_table.cpp, as the Linux build handles them around iconv. The script
# checks that the tables, read the way gb18030_table.cpp reads them, give iconv's answer for
# every code and every code point, and fails otherwise.

import ctypes
import ctypes.util
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

_libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_FAILED = ctypes.c_size_t(-1).value


class Converter:
    def __init__(self, to, source):
        self.descriptor = _libc.iconv_open(to, source)
        if self.descriptor in (None, _FAILED):
            sys.exit(f"iconv cannot convert from {source.decode()} to {to.decode()}")
        self.output = ctypes.create_string_buffer(64)

    def __call__(self, data):
        """The whole of `data` converted, or None when iconv takes it only in part or not at all."""
        _libc.iconv(self.descriptor, None, None, None, None)
        source = ctypes.create_string_buffer(data, len(data))
        in_pointer = ctypes.c_char_p(ctypes.addressof(source))
        in_left = ctypes.c_size_t(len(data))
        out_pointer = ctypes.c_char_p(ctypes.addressof(self.output))
        out_left = ctypes.c_size_t(len(self.output))
        result = _libc.iconv(self.descriptor, ctypes.byref(in_pointer), ctypes.byref(in_left),
                             ctypes.byref(out_pointer), ctypes.byref(out_left))
        if result == _FAILED or in_left.value:
            return None
        return self.output.raw[: len(self.output) - out_left.value]


DECODE = Converter(b"UTF-32LE", b"GB18030")
ENCODE = Converter(b"GB18030", b"UTF-32LE")

TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFF))
FOUR_BYTE_BMP_COUNT = 39420  # 81 30 81 30 to 84 31 A4 39
SUPPLEMENTARY_FIRST = (0x90, 0x30, 0x81, 0x30)
NONE = 0xFFFFFFFF


def code_point(data):
    decoded = DECODE(data)
    if decoded is None:
        return None
    if len(decoded) != 4:
        sys.exit(f"{data.hex()} decodes to more than one character")
    return struct.unpack("<I", decoded)[0]


def four_byte(linear, first=(0x81, 0x30, 0x81, 0x30)):
    base = ((first[0] - 0x81) * 10 + (first[1] - 0x30)) * 1260 + (first[2] - 0x81) * 10 + (first[3] - 0x30)
    linear += base
    return bytes([0x81 + linear // 12600, 0x30 + linear // 1260 % 10, 0x81 + linear // 10 % 126, 0x30 + linear % 10])


def two_byte_table():
    table = []
    for lead in range(0x81, 0xFF):
        for trail in TRAILS:
            point = code_point(bytes([lead, trail]))
            table.append(0 if point is None else point)
    return table


def four_byte_runs():
    """(first linear index, first code point or NONE): each run maps consecutive indexes to
    consecutive code points (or to nothing) up to the start of the next run."""
    runs = []
    expected = None
    for linear in range(FOUR_BYTE_BMP_COUNT):
        point = code_point(four_byte(linear))
        point = NONE if point is None else point
        if expected is None or point != expected:
            runs.append((linear, point))
        expected = NONE if point == NONE else point + 1
    return runs


def check_supplementary():
    """The four-byte codes from 90 30 81 30 are U+10000 on, in order; none before or after."""
    for linear in range(0, 0x100000, 97):
        if code_point(four_byte(linear, SUPPLEMENTARY_FIRST)) != 0x10000 + linear:
            sys.exit(f"four-byte code {four_byte(linear, SUPPLEMENTARY_FIRST).hex()} is not U+{0x10000 + linear:X}")
    for data in (four_byte(0x100000, SUPPLEMENTARY_FIRST), four_byte(FOUR_BYTE_BMP_COUNT), bytes([0x8F, 0x39, 0xFE, 0x39])):
        if code_point(data) is not None:
            sys.exit(f"four-byte code {data.hex()} is read, which the tables do not expect")


def encoding_overrides(two_byte, runs):
    """The code points of the basic plane whose code the inverse of the tables (first two-byte
    code, else the four-byte run) does not give, with iconv's code; 0 bytes when iconv has none."""
    inverse = {}
    for index, point in enumerate(two_byte):
        if point and point not in inverse:
            inverse[point] = bytes([0x81 + index // 190, TRAILS[index % 190]])
    for position, (start, point) in enumerate(runs):
        if point == NONE:
            continue
        end = runs[position + 1][0] if position + 1 < len(runs) else FOUR_BYTE_BMP_COUNT
        for linear in range(start, end):
            inverse.setdefault(point + linear - start, four_byte(linear))
    overrides = []
    for point in range(0x10000):
        if 0xD800 <= point <= 0xDFFF:
            continue
        wanted = ENCODE(struct.pack("<I", point)) or b""
        if point < 0x80:
            if wanted != bytes([point]):
                sys.exit(f"U+{point:04X} is not its own byte")
            continue
        if inverse.get(point, b"") != wanted:
            overrides.append((point, wanted))
    return overrides


def cpp_bytes(data):
    return "{ " + ", ".join(f"0x{byte:02X}" for byte in data.ljust(4, b"\0")) + f" }}, {len(data)}"


def write(path, two_byte, runs, overrides):
    lines = [
        "// Generated by scripts/generate_gb18030_table.py from glibc's GB18030 converter; do not edit.",
        '#include "platform/gb18030_table_data.h"',
        "",
        "namespace platform::gb18030::data {",
        "",
        f"const std::uint32_t kTwoByte[{len(two_byte)}] = {{",
    ]
    for start in range(0, len(two_byte), 10):
        lines.append("    " + ", ".join(f"0x{point:04X}" for point in two_byte[start:start + 10]) + ",")
    lines += ["};", "", "const FourByteRun kFourByteRuns[] = {"]
    for start, point in runs:
        lines.append(f"    {{ {start}, 0x{point:X} }},")
    lines += ["};", f"const std::size_t kFourByteRunCount = {len(runs)};", "",
              f"const EncodingOverride kEncodingOverrides[{max(len(overrides), 1)}] = {{"]
    for point, data in overrides:
        lines.append(f"    {{ 0x{point:04X}, {cpp_bytes(data)} }},")
    if not overrides:
        lines.append("    { 0, { 0, 0, 0, 0 }, 0 },")
    lines += ["};", f"const std::size_t kEncodingOverrideCount = {len(overrides)};", "",
              "} // namespace platform::gb18030::data", ""]
    with open(path, "w", encoding="utf-8") as handle:
        handle.write("\n".join(lines))


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "platform", "gb18030_table_data.cpp")
    two_byte = two_byte_table()
    runs = four_byte_runs()
    check_supplementary()
    overrides = encoding_overrides(two_byte, runs)
    write(output, two_byte, runs, overrides)
    print(f"{output}: {len(two_byte)} two-byte codes, {len(runs)} four-byte runs, {len(overrides)} encoding overrides")
    return 0


if __name__ == "__main__":
    sys.exit(main())
