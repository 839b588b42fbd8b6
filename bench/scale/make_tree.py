#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes COPIES mutated copies of a Pascal tree, for measuring how the search scales.

Copy k renames every word of every line (keywords included) with the suffix _k, the same
way throughout the copy. So each copy keeps the duplicates its original holds, while its
lines differ from those of every other copy: the number of pairs grows with the tree,
not with its square. The marker line is left as it is, so that every file is read as
its original is.

usage: make_tree.py LISTFILE OUTDIR COPIES
  LISTFILE  the source files, one per line
Writes OUTDIR/copy-K/... and OUTDIR/copies-N.lst (the files of copies 0..N-1).
"""
import os
import re
import sys

WORD = re.compile(rb"[A-Za-z_][A-Za-z0-9_]*")
MARKER = b"IMPLEMENTATION"


def normal_form(line):
    text = bytes(b for b in line if b > 32)
    if text.startswith(b"//"):
        return b""
    return text.upper()


def mutate(data, suffix):
    lines = re.split(rb"(\r\n|\r|\n)", data)
    out = []
    for k in range(0, len(lines), 2):
        line = lines[k]
        if normal_form(line) != MARKER:
            line = WORD.sub(lambda m: m.group(0) + suffix, line)
        out.append(line)
        if k + 1 < len(lines):
            out.append(lines[k + 1])
    return b"".join(out)


def main():
    list_file, out_dir, copies = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(list_file, "rb") as f:
        files = [line.rstrip(b"\n") for line in f if line.strip()]
    lists = []
    for copy in range(copies):
        suffix = b"_%d" % copy
        written = []
        for k, name in enumerate(files):
            with open(name, "rb") as f:
                data = f.read()
            target = os.path.join(out_dir.encode(), b"copy-%d" % copy, b"%05d-" % k + os.path.basename(name))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(mutate(data, suffix))
            written.append(target)
        lists.extend(written)
        with open(os.path.join(out_dir, "copies-%d.lst" % (copy + 1)), "wb") as f:
            f.write(b"".join(name + b"\n" for name in lists))


if __name__ == "__main__":
    main()
