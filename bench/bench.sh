#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures twinwatch-cli on real Pascal trees (Debian's Free Pascal and Lazarus sources):
# wall time, peak memory and the counters of a run over both trees with subfolders and
# over a list file of the same files, beside the time of plainly reading those files, and
# a run over every kind of Pascal source of both trees read as whole files.
# With the desktop program built, it also measures filling the result grid (offscreen).
# Usage: bash bench/bench.sh [runs]   (default 3 runs each; the best is reported)
# With npm on the machine it also runs the peer jscpd 5.3.2 once on the same trees.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"

trees=(/usr/share/fpcsrc /usr/lib/lazarus)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source bench/common.sh
printf '%s\n' "${trees[@]}" > "$work/trees.lst"
find "${trees[@]}" -type f -iname '*.pas' | LC_ALL=C sort > "$work/files.lst"
kinds=pas,pp,inc,lpr,dpr,dpk
find "${trees[@]}" -type f \( -iname '*.pas' -o -iname '*.pp' -o -iname '*.inc' -o -iname '*.lpr' -o -iname '*.dpr' \
  -o -iname '*.dpk' \) | LC_ALL=C sort > "$work/all-kinds.lst"

print_machine
corpus() { echo "$(wc -l < "$1") files, $(xargs -d '\n' cat < "$1" | wc -l) lines, $(xargs -d '\n' cat < "$1" | wc -c) bytes"; }
echo "Corpus:  $(corpus "$work/files.lst")"
echo "All kinds ($kinds): $(corpus "$work/all-kinds.lst")"
echo

# Plain read of the same files, page cache warm as for the runs below.
xargs -d '\n' cat < "$work/files.lst" > /dev/null
plain=$(best_of sh -c "xargs -d '\n' cat < '$work/files.lst' > /dev/null")

report() { # label, args...
  local label="$1"; shift
  "$cli" -q -f json "$@" > "$work/out.json"
  local measured; measured=$(best_of "$cli" -q -f json "$@")
  last_wall="${measured%% *}"
  last_measured="$measured"
  /usr/bin/python3 - "$label" "$measured" "${plain_for%% *}" "$work/out.json" <<'PY'
import json, sys
label, measured, plain, out = sys.argv[1], sys.argv[2].split(), float(sys.argv[3]), sys.argv[4]
d = json.load(open(out))
wall, rss = float(measured[0]), int(measured[1])
print(f"{label:<34} wall {wall:5.2f} s  peak {rss/1024:6.1f} MB  ({wall/plain if plain else 0:4.1f}x plain read)"
      f"  files {d['files_read']}  lines {d['lines_read']}  pairs {len(d['duplicates'])}"
      f"  groups {len(d['groups'])}  compared {d['lines_compared']}")
PY
}

echo "plain read (cat)                   wall ${plain%% *} s"
plain_for=$plain
report "both trees, -r (list of 2 folders)" -r -l "$work/trees.lst"
ours="$last_wall"
report "list file of the same files"        -l "$work/files.lst"
lines_measured="$last_measured"
# Finding edited copies on the same list, against the line search just above: the budget
# is twice its wall time and twice its peak memory.
edited=(--ignore-identifiers --ignore-literals --max-gap-lines 2)
report "list, ${edited[*]}" -l "$work/files.lst" "${edited[@]}"
awk -v a="$last_measured" -v b="$lines_measured" 'BEGIN { split(a, x, " "); split(b, y, " ");
  printf "  edited copies against the line search: %.2fx the wall time, %.2fx the peak memory\n", x[1] / y[1], x[2] / y[2] }'
report "list, --skip-comments"               -l "$work/files.lst" --skip-comments
report "list, --every-run"                   -l "$work/files.lst" --every-run
# Against a plain read of its own, larger set of files.
xargs -d '\n' cat < "$work/all-kinds.lst" > /dev/null
plain_for=$(best_of sh -c "xargs -d '\n' cat < '$work/all-kinds.lst' > /dev/null")
echo "plain read of all kinds (cat)      wall ${plain_for%% *} s"
report "all kinds, whole files, -r"          -r -l "$work/trees.lst" --extensions "$kinds" --whole-file

if [ -x build-bench/bench/twinwatch-fill-bench ]; then
  echo
  QT_QPA_PLATFORM=offscreen build-bench/bench/twinwatch-fill-bench "$work/files.lst"
fi
# The desktop program from pressing Start to the filled grid (with a settings file of its
# own), and how soon it is idle after a cancel.
if [ -x build-bench/bench/twinwatch-start-bench ]; then
  mkdir -p "$work/desktop"
  cp build-bench/bench/twinwatch-start-bench "$work/desktop/"
  wall_of() { sed -E 's/.*wall +([0-9.]+) s.*/\1/' <<<"$1"; }
  best=""
  for _ in $(seq "$runs"); do
    line=$(QT_QPA_PLATFORM=offscreen "$work/desktop/twinwatch-start-bench" "$work/files.lst" 2>/dev/null | tail -1)
    if [ -z "$best" ] || awk -v a="$(wall_of "$line")" -v b="$(wall_of "$best")" 'BEGIN{exit !(a<b)}'; then
      best="$line"
    fi
  done
  echo "$best"
  # Cancelling a search without the index (minutes on this tree) 2 s after its start.
  QT_QPA_PLATFORM=offscreen build-bench/bench/twinwatch-start-bench "$work/files.lst" --cancel-after 2000 2>/dev/null | tail -1
fi

# A peer on the same trees, where npm is there: jscpd 5.3.2 with the settings its users
# give for Pascal. It takes about a minute and several GB, so it runs once.
if command -v npm >/dev/null; then
  peer=bench/out/jscpd
  [ -x "$peer/node_modules/.bin/jscpd" ] || npm i -E --prefix "$peer" --no-audit --no-fund --silent jscpd@5.3.2 >/dev/null
  /usr/bin/time -o "$work/time.txt" -f "%e %M" "$peer/node_modules/.bin/jscpd" -f pascal -l 4 -k 10 -z 100mb \
    -r json -o "$work/jscpd" "${trees[@]}" >/dev/null 2>&1 || true
  read -r peer_wall peer_rss < <(tail -1 "$work/time.txt")
  clones=$(/usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['statistics']['total']['clones'])" \
    "$work/jscpd/jscpd-report.json")
  echo
  awk -v w="$peer_wall" -v r="$peer_rss" -v o="${ours%% *}" -v c="$clones" 'BEGIN {
    printf "jscpd 5.3.2, both trees (one run)  wall %5.2f s  peak %6.1f MB  clones %d  (%.0fx the -r search above, %.2f s)\n",
      w, r / 1024, c, w / o, o }'
  # The same with its options for edited copies, against ours on the same trees.
  report "both trees, -r, ${edited[*]}" -r -l "$work/trees.lst" "${edited[@]}"
  ours_edited="$last_measured"
  /usr/bin/time -o "$work/time.txt" -f "%e %M" "$peer/node_modules/.bin/jscpd" -f pascal -l 4 -k 10 -z 100mb \
    --ignore-identifiers --ignore-literals --max-gap-lines 2 -r json -o "$work/jscpd-edited" "${trees[@]}" >/dev/null 2>&1 || true
  read -r peer_wall peer_rss < <(tail -1 "$work/time.txt")
  clones=$(/usr/bin/python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['statistics']['total']['clones'])" \
    "$work/jscpd-edited/jscpd-report.json" 2>/dev/null || echo "?")
  awk -v w="$peer_wall" -v r="$peer_rss" -v o="${ours_edited%% *}" -v c="$clones" 'BEGIN {
    printf "jscpd 5.3.2, same options (one run) wall %5.2f s  peak %6.1f MB  clones %s  (%.0fx ours, %.2f s)\n",
      w, r / 1024, c, w / o, o }'
fi
