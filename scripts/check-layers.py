#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the include graph of the application's own files.

Every quoted include is an arrow from the including unit to the included
one, a unit being a header with its source file (a class and its code). The arrows must form no circle, and each must stay in its folder or point
to a folder the including folder builds on (the layers below it). Tests,
benchmarks, tools and fuzz targets sit outside the layers and are not read.

Prints the figures and every fault; exits 1 when there is a fault.
"""

import pathlib
import re
import sys

# Each folder and the folders it may include from.
LAYERS = {
    "core": set(),
    "link": {"core"},
    "data": {"core"},
    "widgets": {"core"},
    "session": {"core", "link", "data"},
    "windows": {"core", "data", "session", "widgets"},
    "app": {"core", "link", "data", "session", "widgets", "windows"},
    "testsupport": {"core", "link"},
    "sim": set(),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    files = sorted(p for folder in LAYERS for p in (root / folder).glob("*") if p.suffix in {".h", ".cpp"})
    names = {p.relative_to(root).as_posix() for p in files}
    edges = {}
    faults = []
    for p in files:
        name = p.relative_to(root).as_posix()
        folder = name.split("/")[0]
        targets = set()
        for written in INCLUDE.findall(p.read_text(encoding="utf-8")):
            # "folder/file.h" from the layer roots, or a neighbour by its bare name.
            target = written if "/" in written else f"{folder}/{written}"
            if target not in names:
                faults.append(f"{name}: includes {written}, which is no file of the layers")
                continue
            targets.add(target)
            to = target.split("/")[0]
            if to != folder and to not in LAYERS[folder]:
                faults.append(f"{name}: includes {target}, which {folder}/ does not build on")
        unit = name.rsplit(".", 1)[0]
        edges.setdefault(unit, set()).update(t.rsplit(".", 1)[0] for t in targets if t.rsplit(".", 1)[0] != unit)

    # Circles: depth-first search, reporting each back edge's loop once.
    state = {}
    stack = []
    circles = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                circles.append(stack[stack.index(nxt):] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(edges):
        if node not in state:
            visit(node)
    for c in circles:
        faults.append("circle: " + " -> ".join(c))

    arrows = sum(len(t) for t in edges.values())
    upward = sum(1 for f in faults if "does not build on" in f)
    print(f"{len(files)} files in {len(edges)} units, {arrows} includes between units, {len(circles)} circles, {upward} includes against the layers")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
