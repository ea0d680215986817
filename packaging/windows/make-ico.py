#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the program's icon from its SVG at the sizes Windows asks for and
packs them into one .ico (PNG entries, as Windows reads since Vista).
    make-ico.py ICON.svg OUT.ico"""
import struct
import subprocess
import sys

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(svg, out):
    images = [subprocess.run(["rsvg-convert", "-w", str(s), "-h", str(s), svg],
                             check=True, capture_output=True).stdout for s in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, png in zip(SIZES, images):
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset)
        offset += len(png)
    with open(out, "wb") as f:
        f.write(header + entries + b"".join(images))


if __name__ == "__main__":
    main(*sys.argv[1:3])
