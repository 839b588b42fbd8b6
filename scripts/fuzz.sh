#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ in build-fuzz (clang; AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS (default 60) on a scratch copy
# of its seed corpus fuzz/corpus/<target>/. Fails when a target finds a crash (or a leak,
# a timeout, a broken invariant), naming the target and the file that holds the input.
# Ends with each target's executions per second and coverage.
#   bash scripts/fuzz.sh [SECONDS]
# Replay one input: build-fuzz/fuzz/<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bash scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
bash scripts/setup.sh

targets=(fuzz_lines fuzz_listfile fuzz_ini fuzz_cli fuzz_tokens fuzz_project)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTWINWATCH_FUZZ=ON -DTWINWATCH_GUI=OFF -DTWINWATCH_TESTS=OFF >/dev/null
cmake --build build-fuzz --target twinwatch_fuzzers -j"$(nproc)"

# The same sanitizer settings as the sanitizer build in scripts/test.sh: leaks are errors,
# except those of the platform's libraries.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"

# The targets that write files do so below TMPDIR: in memory where there is /dev/shm
# (rewriting a file on a disk costs milliseconds), removed again at the end.
scratch_base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_base=/dev/shm; fi
scratch="$(mktemp -d "$scratch_base/twinwatch-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

run="$PWD/build-fuzz/fuzz-run"
rm -rf "$run"
failed=0
summary=()
for target in "${targets[@]}"; do
  dir="$run/$target"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp fuzz/corpus/"$target"/* "$dir/corpus/"
  echo "== $target: ${seconds} s"
  rc=0
  build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log.txt" 2>&1 || rc=$?

  # libFuzzer's last status line: "#N DONE cov: C ft: F corp: ... exec/s: E rss: ..."
  status="$(grep -E '^#[0-9]+[[:space:]].*cov: ' "$dir/log.txt" | tail -n 1 || true)"
  cov="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")"
  execs="$(sed -nE 's/.* exec\/s: ([0-9]+).*/\1/p' <<<"$status")"
  runs="$(sed -nE 's/^#([0-9]+)[[:space:]].*/\1/p' <<<"$status")"
  result="ok"

  artifact="$(find "$dir/artifacts" -type f | head -n 1)"
  if [ "$rc" -ne 0 ] || [ -n "$artifact" ]; then
    failed=1
    result="FAILED"
    echo "------ $target: last lines of $dir/log.txt" >&2
    grep -v -E '^#[0-9]+[[:space:]]' "$dir/log.txt" | tail -n 60 >&2 || true
    if [ -n "$artifact" ]; then
      echo "FUZZ FAILURE: $target found a crash (exit code $rc); input: $artifact" >&2
      echo "  replay: build-fuzz/fuzz/$target $artifact" >&2
    else
      echo "FUZZ FAILURE: $target stopped with exit code $rc and left no input; see $dir/log.txt" >&2
    fi
  fi
  summary+=("$(printf '%-15s %10s %8s %12s  %s' "$target" "${execs:-?}" "${cov:-?}" "${runs:-?}" "$result")")
done

echo
printf '%-15s %10s %8s %12s  %s\n' "target" "exec/s" "cov" "runs" "result"
printf '%s\n' "${summary[@]}"
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found faults (see FUZZ FAILURE above)" >&2
  exit 1
fi
