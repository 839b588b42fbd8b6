#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compares two builds of one program on the same work: runs OLD and NEW in turn, RUNS
# times each, and prints the median wall time and peak memory of each and their ratio.
# Alternating keeps a noisy machine's slow minutes from landing on one side only.
# Usage: bash bench/alternate.sh RUNS OLD NEW [ARGUMENTS...]
set -euo pipefail
runs="$1" old="$2" new="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$old" "$@" >/dev/null 2>&1 || true  # warm the page cache
for _ in $(seq "$runs"); do
  for side in old new; do
    bin=$old; [ "$side" = new ] && bin=$new
    /usr/bin/time -o "$work/t" -f "%e %M" "$bin" "$@" >/dev/null 2>/dev/null || true
    tail -1 "$work/t" >> "$work/$side"
  done
done
median() { sort -n -k"$2" "$1" | awk -v k="$2" '{v[NR]=$k} END {print v[int((NR+1)/2)]}'; }
ow=$(median "$work/old" 1) nw=$(median "$work/new" 1) om=$(median "$work/old" 2) nm=$(median "$work/new" 2)
awk -v ow="$ow" -v nw="$nw" -v om="$om" -v nm="$nm" -v runs="$runs" 'BEGIN {
  printf "median of %d: old %.3f s %.1f MB, new %.3f s %.1f MB, new/old wall %.3f\n", runs, ow, om/1024, nw, nm/1024, (ow > 0 ? nw/ow : 0) }'
