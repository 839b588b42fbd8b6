#!/usr/bin/env bash
# How the search scales: twinwatch-cli over 1, 2, 4 and 8 mutated copies of the real
# corpus (Debian's Free Pascal and Lazarus sources, .pas files). Prints wall time, peak
# memory, and time and bytes per stored line for each size; both should stay flat.
# Usage: bash bench/scale/scale.sh [runs]   (default 3 runs each; the best is reported)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-3}"

need=()
for p in fpc-source lazarus-src-2.2 time; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
bash scripts/setup.sh

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINWATCH_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
cli=build-bench/cli/twinwatch-cli

work="${TWINWATCH_SCALE_DIR:-$(mktemp -d)}"
[ -n "${TWINWATCH_SCALE_DIR:-}" ] || trap 'rm -rf "$work"' EXIT
if [ ! -f "$work/copies-8.lst" ]; then
  find /usr/share/fpcsrc /usr/lib/lazarus -type f -iname '*.pas' | LC_ALL=C sort > "$work/files.lst"
  /usr/bin/python3 bench/scale/make_tree.py "$work/files.lst" "$work" 8
fi

echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "Date:    $(date -u +%Y-%m-%d)"
printf '%-5s %8s %12s %12s %9s %9s %10s %12s %10s\n' size files lines stored pairs "wall s" "peak MB" "ns/stored" "B/stored"
for size in 1 2 4 8; do
  list="$work/copies-$size.lst"
  xargs -d '\n' cat < "$list" > /dev/null # warm the page cache
  "$cli" -q -f json -l "$list" > "$work/out.json"
  best=""
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time.txt" -f "%e %M" "$cli" -q -f json -l "$list" >/dev/null 2>/dev/null
    line=$(tail -1 "$work/time.txt")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best="$line"; fi
  done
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
