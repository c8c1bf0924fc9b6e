#!/usr/bin/env python3
# Writes the 16 and 32 pixel pictures of the icon (16/hehe-chat.png, 32/hehe-chat.png) into
# platform/qt/detail/program_icon_pixels.h, which the program shows when it runs without its
# installed files. Run it after render.sh. Python standard library only: the PNGs are 8-bit
# RGBA without interlacing, as rsvg-convert writes them.

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "..", "platform", "qt", "detail", "program_icon_pixels.h")
SIZES = (16, 32)
VALUES_PER_LINE = 8


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def read_png(path):
    """The picture as rows of (red, green, blue, alpha)."""
    with open(path, "rb") as handle:
        data = handle.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    position, compressed, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: only 8-bit RGBA without interlacing is read")
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            up_left = previous[x - 4] if x >= 4 else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
            line[x] = (line[x] + predictor) & 0xFF
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
        previous = line
    return rows


def main():
    out = [
        "// The program's icon at 16 and 32 pixels, each pixel 0xAARRGGBB, row by row from the top:",
        "// the pictures of packaging/icons/16/hehe-chat.png and 32/hehe-chat.png. Written by",
        "// packaging/icons/embed.py; run it again after render.sh.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace platform::detail {",
        "",
        "// Eight pixels a line, so that a line is half a row of the small picture and a quarter row of",
        "// the large one.",
        "// clang-format off",
    ]
    for size in SIZES:
        rows = read_png(os.path.join(HERE, str(size), "hehe-chat.png"))
        if len(rows) != size or any(len(row) != size for row in rows):
            sys.exit(f"{size}/hehe-chat.png is not {size} x {size}")
        values = [f"0x{a:02x}{r:02x}{g:02x}{b:02x}" for row in rows for r, g, b, a in row]
        out.append(f"inline constexpr std::uint32_t kProgramIcon{size}[{size} * {size}] = {{")
        for start in range(0, len(values), VALUES_PER_LINE):
            out.append("    " + ", ".join(values[start:start + VALUES_PER_LINE]) + ",")
        out.append("};")
        out.append("")
    out.append("// clang-format on")
    out.append("")
    out.append("} // namespace platform::detail")
    with open(OUTPUT, "w", encoding="utf-8") as handle:
        handle.write("\n".join(out) + "\n")
    print(f"wrote {os.path.normpath(OUTPUT)}")


if __name__ == "__main__":
    main()
