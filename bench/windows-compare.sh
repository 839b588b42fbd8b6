#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares the Windows build's twinwatch-cli.exe, run under Wine, with the Linux program on
# the same tree, and prints the figures and times of both:
#   - the json report of a list file of the tree's .pas files (pairs, line numbers,
#     checksums, counters, figures), the list naming them as Windows does (Z:\..., '\'
#     between names, CR LF line ends);
#   - the sarif report of one folder searched with subfolders (-r -f sarif), named
#     Z:\... for the .exe (results, regions, fingerprints).
# Names are compared after mapping the drive and '\' to '/'. The tree: the corpus (Free
# Pascal's and Lazarus's sources, bench/common.sh) when it is installed, with Lazarus's lcl
# folder for the sarif report; otherwise a generated tree of a few hundred files of its own
# (Windows-1252 text, CR LF and LF line ends, blocks copied between files). Exits 1 on a
# difference. Needs build-windows (scripts/build-windows.sh) and the Linux program
# (TWINWATCH_LINUX_CLI, default build/cli/twinwatch-cli). TWINWATCH_COMPARE_TREE=generated
# takes the generated tree where the corpus is installed too.
# Usage: bash bench/windows-compare.sh
set -euo pipefail
cd "$(dirname "$0")/.."
linux="${TWINWATCH_LINUX_CLI:-build/cli/twinwatch-cli}"
exe=build-windows/twinwatch-cli.exe
wine_run=build-windows/wine-run.sh
for f in "$linux" "$exe" "$wine_run"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "windows-compare: $f is missing (build it first)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

trees=(/usr/share/fpcsrc /usr/lib/lazarus)
lcl=$(find /usr/lib/lazarus -maxdepth 2 -type d -name lcl 2>/dev/null | head -1 || true)
if [ "${TWINWATCH_COMPARE_TREE:-}" != generated ] && [ -d "${trees[0]}" ] && [ -d "${trees[1]}" ] && [ -n "$lcl" ]; then
  echo "Tree:    the corpus (${trees[*]}), sarif of $lcl"
  folder="$lcl"
else
  echo "Tree:    generated (the corpus is not installed)"
  python3 - "$work/tree" <<'PY'
import os, random, sys
# A tree of its own: 12 folders of 30 units, blocks of shared code copied between them,
# text in Windows-1252, every third file with CR LF line ends.
root = sys.argv[1]
rng = random.Random(20261213)
blocks = [[f"  Value{b}_{k} := Compute{b}(Items[{k}], '\xe4\xf6\xfc {b}');" for k in range(rng.randint(4, 12))]
          for b in range(60)]
for d in range(12):
    folder = os.path.join(root, f"unit{d:02d}", "sub" if d % 3 == 0 else "")
    os.makedirs(folder, exist_ok=True)
    for f in range(30):
        lines = [f"unit u{d}_{f};", "interface", "implementation", f"procedure P{d}_{f};", "begin"]
        for _ in range(rng.randint(2, 6)):
            lines += rng.choice(blocks) if rng.random() < 0.5 else [f"  x{d}_{f}_{rng.randint(0, 10**6)} := {rng.randint(0, 99)};" for _ in range(5)]
        lines += ["end;", "end."]
        end = "\r\n" if f % 3 == 0 else "\n"
        with open(os.path.join(folder, f"u{d}_{f}.pas"), "wb") as out:
            out.write(end.join(lines).encode("cp1252") + end.encode())
PY
  trees=("$work/tree")
  folder="$work/tree"
fi
find "${trees[@]}" -type f -iname '*.pas' | LC_ALL=C sort > "$work/files.lst"
# The same list in Windows' form for the .exe.
sed -e 's|^|Z:|' -e 's|/|\\|g' -e 's|$|\r|' "$work/files.lst" > "$work/files-windows.lst"
windows_name() { printf 'Z:%s' "${1//\//\\}"; }

timed() { # file, command...
  local file="$1"; shift
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }' > "$file"
}
"$wine_run" cmd /c exit
timed "$work/t-linux-json" "$linux" -q -l "$work/files.lst" -f json -o "$work/linux.json"
timed "$work/t-exe-json" "$wine_run" "$exe" -q -l "$(windows_name "$work/files-windows.lst")" -f json -o "$work/exe.json"
# sarif names files from the folder searched (no git work tree around it): run from it.
timed "$work/t-linux-sarif" bash -c "cd '$folder' && '$PWD/$linux' -q -r -f sarif -o '$work/linux.sarif' ."
timed "$work/t-exe-sarif" "$wine_run" "$exe" -q -r -f sarif -o "$(windows_name "$work/exe.sarif")" "$(windows_name "$folder")"

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
def t(name): return open(os.path.join(work, name)).read()
def unix(name):
    return name[2:].replace("\\", "/") if name.startswith("Z:") else name
def mapped(value):
    if isinstance(value, dict): return {k: mapped(v) for k, v in value.items()}
    if isinstance(value, list): return [mapped(v) for v in value]
    if isinstance(value, str) and value.startswith("Z:"): return unix(value)
    if isinstance(value, str) and value.startswith("file:///Z:/"): return "file://" + value[len("file:///Z:"):]
    # Names below the folder searched, the figures' folders, as the .exe joins them.
    if isinstance(value, str): return value.replace("\\", "/")
    return value
def without_root(figures):
    # The folder searched, as each program was given it; folders by name (names with '\\'
    # sort apart from names with '/'), each with its parent's name.
    root = unix(figures.get("root", "")).replace("\\", "/").rstrip("/") + "/"
    below = lambda name: name[len(root):] if name.startswith(root) else name
    figures = {k: v for k, v in figures.items() if k != "root"}
    figures["files"] = [dict(f, name=below(unix(f["name"]).replace("\\", "/"))) for f in figures.get("files", [])]
    folders = figures.pop("folders", [])
    named = lambda f: {k: (folders[v]["name"] if k == "parent" else v) for k, v in f.items()}
    figures["folders"] = sorted((named(f) for f in folders), key=lambda f: f["name"])
    for f in figures.get("files", []):
        f.pop("folder", None)
    return figures
linux, exe = (json.load(open(os.path.join(work, n), encoding="utf-8", errors="surrogateescape")) for n in ("linux.json", "exe.json"))
exe = mapped(exe)
different = []
for key in ("files_read", "lines_read", "lines_stored", "lines_compared", "duplicates", "groups", "skipped"):
    if linux.get(key) != exe.get(key):
        different.append(f"json {key}")
if without_root(linux["statistics"]) != without_root(exe["statistics"]):
    different.append("json statistics")
pairs = linux["duplicates"]
print(f"json of the list: {len(pairs)} pairs, {len(linux['groups'])} groups, {linux['files_read']} files, "
      f"{linux['lines_read']} lines, {linux['lines_stored']} stored, {linux['lines_compared']} compared; "
      f"Linux {t('t-linux-json')} s, .exe under Wine {t('t-exe-json')} s")
ls, es = (json.load(open(os.path.join(work, n), encoding="utf-8")) for n in ("linux.sarif", "exe.sarif"))
lr, er = ls["runs"][0], mapped(es["runs"][0])
def results(run): return [(r["ruleId"], r["locations"], r.get("relatedLocations"), r["partialFingerprints"], r["level"]) for r in run["results"]]
if results(lr) != results(er):
    different.append("sarif results")
if without_root(lr["properties"]["duplication"]) != without_root(er["properties"]["duplication"]):
    different.append("sarif figures")
print(f"sarif of the folder: {len(lr['results'])} results, same regions and fingerprints: {'sarif results' not in different}; "
      f"Linux {t('t-linux-sarif')} s, .exe under Wine {t('t-exe-sarif')} s")
if different:
    print("DIFFERENT: " + ", ".join(different))
    sys.exit(1)
print("The .exe and the Linux program agree: pairs, line numbers, checksums, counters, figures")
PY
