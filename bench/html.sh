#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The html report of the corpus in headless Chromium: writes the report of the corpus list
# (/tmp/cmp/files.lst when there is one, else the .pas files of Debian's Free Pascal and
# Lazarus sources, found as bench/bench.sh finds them), prints its size and how long it
# took to write, then opens it from its file and measures the time to the load event, to
# apply a filter of the pair list and to open a pair, best of the runs.
# Usage: bash bench/html.sh [runs]   (default 3)
# TWINWATCH_CLI=path uses that twinwatch-cli instead of a Release build in build-bench
# (the corpus and the browser test's packages must then be there already).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -n "${TWINWATCH_CLI:-}" ]; then
  cli="$TWINWATCH_CLI"
  echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
  echo "Date:    $(date -u +%Y-%m-%d)"
else
  source bench/common.sh
  print_machine
fi

list=/tmp/cmp/files.lst
if [ ! -f "$list" ]; then
  list="$work/files.lst"
  find /usr/share/fpcsrc /usr/lib/lazarus -type f -iname '*.pas' | LC_ALL=C sort > "$list"
fi
echo "Corpus:  $list, $(wc -l < "$list") files"

report="$work/corpus.html"
best=""
for _ in $(seq "$runs"); do
  /usr/bin/time -o "$work/time.txt" -f "%e %M" "$cli" -q -l "$list" -f html -o "$report" 2>/dev/null || true
  line=$(tail -1 "$work/time.txt")
  if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best="$line"; fi
done
[ -s "$report" ] || { echo "twinwatch-cli wrote no report" >&2; exit 1; }
awk -v s="$(stat -c %s "$report")" -v w="${best%% *}" -v m="${best##* }" 'BEGIN {
  printf "report: %.1f MB (%d bytes), written in %.2f s with the search, peak %.0f MB\n", s / 1e6, s, w, m / 1024 }'

cat > "$work/measure.js" <<'EOF'
const puppeteer = require('puppeteer-core');
const [report, runs] = [process.argv[2], Number(process.argv[3])];
const best = values => Math.min(...values).toFixed(0) + ' ms (runs: ' + values.map(v => v.toFixed(0)).join(', ') + ')';
(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.TWINWATCH_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...(process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run', '--disable-background-networking'],
  });
  const load = [], filter = [], open = [];
  let shown = '', heap = 0;
  for (let run = 0; run < runs; ++run) {
    const page = await browser.newPage();
    await page.setViewport({width: 1400, height: 1000});
    page.on('pageerror', error => { throw error; });
    await page.goto('file://' + report, {waitUntil: 'load', timeout: 120000});
    load.push(await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventStart));
    // From a filter typed into the source column to the list drawn again.
    const [filterMs, count] = await page.evaluate(async () => {
      const input = document.querySelectorAll('#pair-table thead tr.filters input')[2];
      const start = performance.now();
      input.value = 'synedit';
      input.dispatchEvent(new Event('input'));
      await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      return [performance.now() - start, document.getElementById('pair-count').textContent];
    });
    filter.push(filterMs);
    shown = count;
    open.push(await page.evaluate(async () => {
      const start = performance.now();
      document.querySelector('#pair-table tbody tr.pair').click();
      await new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      return performance.now() - start;
    }));
    heap = Math.max(heap, (await page.metrics()).JSHeapUsedSize);
    await page.close();
  }
  console.log('load event:            ' + best(load));
  console.log('filter "synedit":      ' + best(filter) + ', ' + shown);
  console.log('open a pair:           ' + best(open));
  console.log('script heap:           ' + (heap / 1e6).toFixed(0) + ' MB');
  await browser.close();
})().catch(error => { console.error(error); process.exit(1); });
EOF
NODE_PATH="$PWD/tests/html/node_modules" node "$work/measure.js" "$report" "$runs"
