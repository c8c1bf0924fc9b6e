#!/usr/bin/env bash
# Renders hehe-chat.svg to the PNG sizes the build installs (<size>/hehe-chat.png). The PNGs
# are committed, so only a change of the SVG calls for this; it needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" --output "$size/hehe-chat.png" hehe-chat.svg
done
# The program's built-in copy of the small sizes.
python3 embed.py
