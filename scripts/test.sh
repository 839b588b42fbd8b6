#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Twinwatch and runs every test: once in a normal build
# (then also its Debian package, installed and started), once built with AddressSanitizer
# and UndefinedBehaviorSanitizer; then runs each fuzz target for 60 seconds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The Debian package of this build, installed and started as a user would (needs root).
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO bash scripts/package-test.sh build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTWINWATCH_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

bash scripts/fuzz.sh 60
