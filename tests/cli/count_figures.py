# SPDX-License-Identifier: GPL-3.0-or-later
"""Counts a search's duplication figures on its own and holds them against the
"statistics" of a json report of twinwatch-cli.

Usage: count_figures.py REPORT.json lines|tokens [MARKER]

Code lines, as documented: after the marker line (its text without blanks, upper-cased,
equal to MARKER), the lines that are not blank and do not begin with // (lines); or the
lines holding a Pascal token once comments are left out (tokens). Duplicated lines: code
lines inside a pair's range on either side, each counted once. Folders: every folder
below the report's root, summed over its files. Prints what differs; exits 1 if anything.
"""
import json
import os
import sys


def after_marker(lines, marker):
    for k, line in enumerate(lines):
        if "".join(line.split()).upper() == marker:
            return k + 1
    return None


def line_code(lines, first):
    return {k + 1 for k in range(first, len(lines))
            if "".join(lines[k].split()) and not "".join(lines[k].split()).startswith("//")}


def token_code(lines, first):
    """Lines holding a token: comments ({ }, (* *), //) dropped, directives kept."""
    code = set()
    state = None  # inside "{" or "(*" comment
    for k in range(first, len(lines)):
        text, i, has = lines[k], 0, False
        while i < len(text):
            if state == "{":
                end = text.find("}", i)
                i, state = (len(text), state) if end < 0 else (end + 1, None)
            elif state == "(*":
                end = text.find("*)", i)
                i, state = (len(text), state) if end < 0 else (end + 2, None)
            elif text.startswith("//", i):
                break
            elif text.startswith("{$", i) or text.startswith("(*$", i):
                has = True
                close = "}" if text[i] == "{" else "*)"
                end = text.find(close, i)
                i = len(text) if end < 0 else end + len(close)
            elif text[i] == "{":
                state, i = "{", i + 1
            elif text.startswith("(*", i):
                state, i = "(*", i + 2
            elif text[i] == "'":
                has = True
                end = text.find("'", i + 1)
                i = len(text) if end < 0 else end + 1
            elif text[i].isspace():
                i += 1
            else:
                has, i = True, i + 1
        if has:
            code.add(k + 1)
    return code


def main():
    report = json.load(open(sys.argv[1], encoding="utf-8"))
    kind = sys.argv[2]
    marker = sys.argv[3] if len(sys.argv) > 3 else "IMPLEMENTATION"
    stats = report["statistics"]
    problems = []

    code = {}
    for f in stats["files"]:
        with open(f["name"], encoding="latin-1", newline="") as handle:
            lines = handle.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        first = after_marker(lines, marker)
        code[f["name"]] = set() if first is None else (line_code if kind == "lines" else token_code)(lines, first)
    duplicated = {name: set() for name in code}
    for pair in report["duplicates"]:
        for side in (pair["source"], pair["dest"]):
            span = set(range(side["first_line"], side["last_line"] + 1))
            duplicated[side["file"]] |= code[side["file"]] & span

    def check(what, got, code_lines, dup_lines):
        share = round(100.0 * dup_lines / code_lines, 2) if code_lines else 0.0
        want = {"code_lines": code_lines, "duplicated_lines": dup_lines, "percentage": share}
        have = {key: got[key] for key in want}
        if have != want:
            problems.append(f"{what}: report {have}, counted {want}")

    for f in stats["files"]:
        check(f["name"], f, len(code[f["name"]]), len(duplicated[f["name"]]))
    check("total", stats["total"], sum(map(len, code.values())), sum(map(len, duplicated.values())))

    root = stats["root"]
    folders = {}
    for name in code:
        rel = os.path.relpath(name, root) if root else name
        parts = rel.split("/")[:-1]
        for depth in range(len(parts) + 1):
            folder = "/".join(parts[:depth]) or "."
            c, d, n = folders.get(folder, (0, 0, 0))
            folders[folder] = (c + len(code[name]), d + len(duplicated[name]), n + 1)
    if sorted(folders) != sorted(f["name"] for f in stats["folders"]):
        problems.append(f"folders: report {[f['name'] for f in stats['folders']]}, counted {sorted(folders)}")
    for f in stats["folders"]:
        if f["name"] in folders:
            c, d, n = folders[f["name"]]
            check("folder " + f["name"], f, c, d)
            if f["files"] != n:
                problems.append(f"folder {f['name']}: report {f['files']} files, counted {n}")

    kinds = {"exact": 0, "renamed": 0, "similar": 0}
    for pair in report["duplicates"]:
        kinds[pair.get("kind", "exact")] += 1
    if stats["total"]["pairs"] != kinds and "baseline_known" not in report:
        problems.append(f"pairs: report {stats['total']['pairs']}, counted {kinds}")

    for p in problems:
        print(p)
    print("figures agree" if not problems else f"{len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
