#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the search scales: twinwatch-cli over 1, 2, 4 and 8 mutated copies of the real
# corpus (Debian's Free Pascal and Lazarus sources, .pas files). Prints wall time, peak
# memory, and time and bytes per stored line for each size; both should stay flat.
# Usage: bash bench/scale/scale.sh [runs]   (default 3 runs each; the best is reported)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-3}"

work="${TWINWATCH_SCALE_DIR:-$(mktemp -d)}"
[ -n "${TWINWATCH_SCALE_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
source bench/common.sh
if [ ! -f "$work/copies-8.lst" ]; then
  find /usr/share/fpcsrc /usr/lib/lazarus -type f -iname '*.pas' | LC_ALL=C sort > "$work/files.lst"
  /usr/bin/python3 bench/scale/make_tree.py "$work/files.lst" "$work" 8
fi

print_machine
table() { # sizes ("1 2 4 8"), then the options of the search measured
local sizes="$1"; shift
printf '%-5s %8s %12s %12s %9s %9s %10s %12s %10s\n' size files lines stored pairs "wall s" "peak MB" "ns/stored" "B/stored"
for size in $sizes; do
  list="$work/copies-$size.lst"
  xargs -d '\n' cat < "$list" > /dev/null # warm the page cache
  "$cli" -q -f json -l "$list" "$@" > "$work/out.json"
  best=$(best_of "$cli" -q -f json -l "$list" "$@")
  /usr/bin/python3 - "$size" "$best" "$work/out.json" <<'PY'
import json, sys
size, (wall, rss), out = sys.argv[1], sys.argv[2].split(), sys.argv[3]
d = json.load(open(out))
wall, rss = float(wall), int(rss) * 1024
stored = d["lines_stored"]
print(f"{size + 'x':<5} {d['files_read']:8d} {d['lines_read']:12d} {stored:12d} {len(d['duplicates']):9d}"
      f" {wall:9.2f} {rss / 1e6:10.1f} {wall * 1e9 / stored:12.0f} {rss / stored:10.1f}")
PY
done
}
table "1 2 4 8"
echo
# Each copy renames every word, so for this search the copies are renamed copies of each
# other: every block is found in every copy, and the pairs grow with the copies.
echo "Edited copies: --ignore-identifiers --ignore-literals --max-gap-lines 2"
table "1 2 4" --ignore-identifiers --ignore-literals --max-gap-lines 2
