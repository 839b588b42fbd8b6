# SPDX-License-Identifier: GPL-3.0-or-later
# What every benchmark script needs, sourced from the project's folder after `runs` and
# `work` are set: the corpus packages, a Release build of twinwatch-cli in build-bench
# (`cli`), the machine line, and best_of.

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

print_machine() {
  echo "Machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
  echo "Date:    $(date -u +%Y-%m-%d)"
}

best_of() { # command... ; prints "seconds maxrss_kb" of the fastest of $runs runs
  local best="" line
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time.txt" -f "%e %M" "$@" >/dev/null 2>/dev/null
    line=$(tail -1 "$work/time.txt")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best="$line"; fi
  done
  echo "$best"
}
