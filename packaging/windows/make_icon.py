#!/usr/bin/env python3
# Writes packaging/windows/hehe-chat.ico from the PNG renderings of the program's icon
# (packaging/icons/<size>/hehe-chat.png). The small sizes go in as bitmaps, which every system
# and Wine read; 256 stays PNG, as systems since Vista expect. The .ico is committed, so only a
# change of the icon calls for this. Python standard library only.

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "icons")
BITMAP_SIZES = (16, 24, 32, 48, 64)
PNG_SIZES = (256,)


def read_png_rgba(data):
    """The rows of an 8-bit RGBA, non-interlaced PNG as bytes per row."""
    position = 8
    width = height = None
    compressed = b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace != 0:
                sys.exit("only 8-bit RGBA PNGs without interlacing are read")
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows = []
    previous = bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for index in range(stride):
            left = line[index - 4] if index >= 4 else 0
            up = previous[index]
            up_left = previous[index - 4] if index >= 4 else 0
            if kind == 1:
                line[index] = (line[index] + left) & 0xFF
            elif kind == 2:
                line[index] = (line[index] + up) & 0xFF
            elif kind == 3:
                line[index] = (line[index] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - up_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
                predictor = (left, up, up_left)[distances.index(min(distances))]
                line[index] = (line[index] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def bitmap_entry(png):
    """A 32-bit BGRA device-independent bitmap with its AND mask, as an icon entry holds it."""
    width, height, rows = read_png_rgba(png)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b""
    for row in reversed(rows):
        pixels += b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3])) for i in range(0, len(row), 4))
    mask_stride = ((width + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(width):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "hehe-chat.ico")
    entries = []
    for size in BITMAP_SIZES + PNG_SIZES:
        with open(os.path.join(ICONS, str(size), "hehe-chat.png"), "rb") as handle:
            png = handle.read()
        entries.append((size, png if size in PNG_SIZES else bitmap_entry(png)))
    directory = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(directory) + 16 * len(entries)
    body = b""
    for size, image in entries:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(body))
        body += image
    with open(output, "wb") as handle:
        handle.write(directory + body)
    print(f"{output}: {len(entries)} sizes, {len(directory) + len(body)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
