#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Recall of duplicate-code reports on the mutation benchmark, per kind of edit.

Usage: score.py [--tsv] [--jscpd-tree DIR] TRUTH NAME=REPORT [NAME=REPORT ...]

TRUTH is the truth.tsv of make_mutants.py. Each REPORT is a json report of twinwatch-cli
(-f json) or of jscpd (jscpd-report.json), told apart by their fields; a REPORT of "-"
stands for a configuration that could not run and is shown as n/a. jscpd names the
files below the folder it was given: with --jscpd-tree, a name below DIR is a symbolic
link to the listed file it stands for (make_mutants.py links every listed file there).

A copy counts as found when the pairs reported between its original's file and its host
file, in either order, cover at least 70 % of the original's lines and at least 70 % of
the copy's lines (covered lines counted once, over all those pairs). A pair counts only
when it touches both ranges: one that joins the copy to some other place of the
original's file does not. Prints a table of recall per kind and in total, or with --tsv
one line per kind and configuration: kind, name, found, copies, recall.
"""

import argparse
import json
import os
import sys
from collections import defaultdict

COVER = 0.70


def read_truth(path):
    rows = []
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        header = f.readline()
        if not header.startswith("kind\t"):
            sys.exit(f"score: {path} is no truth.tsv")
        for line in f:
            if line.strip():
                kind, orig, first, last, copy, cfirst, clast = line.rstrip("\n").split("\t")
                rows.append((kind, orig, int(first), int(last), copy, int(cfirst), int(clast)))
    return rows


def as_name(name):
    """A file name of a json report as the text truth.tsv holds: json writes bytes that
    are not UTF-8 as lone surrogates, which surrogateescape turns back into those bytes."""
    try:
        return os.fsencode(name).decode("utf-8", "surrogateescape")
    except UnicodeEncodeError:
        return name


def read_pairs(path, jscpd_tree):
    """[(file_a, first_a, last_a, file_b, first_b, last_b)] of a report, lines 1-based."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        data = json.load(f)
    pairs = []
    dups = data.get("duplicates", []) if isinstance(data, dict) else None
    if dups is None:
        sys.exit(f"score: {path} is neither a twinwatch nor a jscpd json report")
    prefix = os.path.abspath(jscpd_tree) + os.sep if jscpd_tree else None
    for d in dups:
        if "source" in d:
            a, b = d["source"], d["dest"]
            pairs.append((as_name(a["file"]), a["first_line"], a["last_line"],
                          as_name(b["file"]), b["first_line"], b["last_line"]))
        elif "firstFile" in d:
            ends = []
            for side in (d["firstFile"], d["secondFile"]):
                name = as_name(side["name"])
                if prefix and os.path.abspath(name).startswith(prefix) and os.path.islink(name):
                    name = os.readlink(name)
                ends.append((name, side["start"], side["end"]))
            pairs.append(ends[0] + ends[1])
        else:
            sys.exit(f"score: {path}: a duplicate without source/dest or firstFile/secondFile")
    return pairs


def found(row, by_files):
    kind, orig, first, last, copy, cfirst, clast = row
    covered_orig, covered_copy = set(), set()
    for fa, a1, a2, fb, b1, b2 in by_files.get((orig, copy), []):
        lo_o, hi_o = max(a1, first), min(a2, last)
        lo_c, hi_c = max(b1, cfirst), min(b2, clast)
        if lo_o <= hi_o and lo_c <= hi_c:
            covered_orig.update(range(lo_o, hi_o + 1))
            covered_copy.update(range(lo_c, hi_c + 1))
    return (len(covered_orig) >= COVER * (last - first + 1)
            and len(covered_copy) >= COVER * (clast - cfirst + 1))


def score(truth, pairs):
    wanted = {(r[1], r[4]) for r in truth}
    by_files = defaultdict(list)
    for fa, a1, a2, fb, b1, b2 in pairs:
        if (fa, fb) in wanted:
            by_files[(fa, fb)].append((fa, a1, a2, fb, b1, b2))
        if (fb, fa) in wanted:
            by_files[(fb, fa)].append((fb, b1, b2, fa, a1, a2))
    return [found(r, by_files) for r in truth]


def main():
    ap = argparse.ArgumentParser(description="Recall per kind of edit on the mutation benchmark.")
    ap.add_argument("--tsv", action="store_true", help="kind, name, found, copies, recall per line")
    ap.add_argument("--jscpd-tree", help="folder whose files jscpd was given")
    ap.add_argument("truth")
    ap.add_argument("reports", nargs="+", metavar="NAME=REPORT")
    args = ap.parse_args()
    truth = read_truth(args.truth)
    kinds = []
    for r in truth:
        if r[0] not in kinds:
            kinds.append(r[0])
    results = []   # (name, [bool] or None)
    for arg in args.reports:
        name, sep, path = arg.partition("=")
        if not sep:
            sys.exit(f"score: {arg}: expected NAME=REPORT")
        results.append((name, None if path == "-" else score(truth, read_pairs(path, args.jscpd_tree))))

    def cell(hits, kind):
        if hits is None:
            return None
        sel = [h for h, r in zip(hits, truth) if kind is None or r[0] == kind]
        return sum(sel), len(sel)

    rows = [(k, k) for k in kinds] + [("total", None)]
    if args.tsv:
        print("kind\tname\tfound\tcopies\trecall")
        for label, kind in rows:
            for name, hits in results:
                c = cell(hits, kind)
                if c is None:
                    print(f"{label}\t{name}\tn/a\tn/a\tn/a")
                else:
                    print(f"{label}\t{name}\t{c[0]}\t{c[1]}\t{c[0] / c[1]:.3f}")
        return
    width = max(len(k) for k, _ in rows) + 2
    cols = [max(len(name), 10) for name, _ in results]
    print("kind".ljust(width) + "  ".join(name.rjust(w) for (name, _), w in zip(results, cols)))
    for label, kind in rows:
        cells = []
        for (name, hits), w in zip(results, cols):
            c = cell(hits, kind)
            text = "n/a" if c is None else f"{c[0]:3d}/{c[1]:<3d} {100 * c[0] / c[1]:3.0f}%"
            cells.append(text.rjust(w))
        if kind is None:
            print("-" * (width + sum(cols) + 2 * (len(cols) - 1)))
        print(label.ljust(width) + "  ".join(cells))


if __name__ == "__main__":
    main()
