#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ctrl-C removes the output writer's temporary file on Windows too: starts windows_tests.exe
# writing a report again and again (its test WindowsFiles.WritesUntilStopped), stops it
# with SIGINT, which Wine gives the program as the console's CTRL_C_EVENT, while a
# temporary file exists, and checks that the program ended and left none.
# Usage: ctrl-c.sh WINE_RUN WINDOWS_TESTS_EXE
set -euo pipefail
wine_run="$1" exe="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# Job control: a background job of a script would otherwise start with SIGINT ignored.
set -m
TWINWATCH_WRITE_FOREVER="Z:${dir//\//\\}\\report.txt" "$wine_run" "$exe" \
  --gtest_filter=WindowsFiles.WritesUntilStopped >/dev/null 2>&1 &
program=$! # the same process once wine-run.sh and wine have given way to the program
temporary() { find "$dir" -maxdepth 1 -name '.twinwatch-*' | grep -q .; }
for _ in $(seq 4000); do
  temporary && break
  sleep 0.005
done
temporary || { echo "no temporary file was seen"; kill "$program"; exit 1; }
kill -INT "$program"
# The helper never ends by itself: that it ended is Ctrl-C's doing.
status=0
wait "$program" || status=$?
if temporary; then
  echo "a temporary file was left: $(ls -A "$dir")"
  exit 1
fi
echo "stopped by Ctrl-C (exit $status) while writing; no temporary file left"
