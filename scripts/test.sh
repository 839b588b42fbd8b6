#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks that every file names its licence, builds Twinwatch and
# runs every test: once in a normal build (then also its Debian packages, checked,
# installed and started, and those of a build of the command-line program alone), once
# built with AddressSanitizer and UndefinedBehaviorSanitizer; then cross-builds the Windows
# program and tests it under Wine (scripts/test-windows.sh); then runs each fuzz target for
# 60 seconds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check-spdx.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
# The Debian package of this build, installed and started as a user would (needs root).
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO bash scripts/package-test.sh build
# The command-line program alone, built as where Qt is not installed (find_package finds
# no Qt), makes the package twinwatch-cli alone.
cmake -S . -B build-cli-only -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWINWATCH_GUI=OFF -DTWINWATCH_TESTS=OFF \
  --no-warn-unused-cli -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON >/dev/null
cmake --build build-cli-only -j"$jobs"
$SUDO bash scripts/package-test.sh build-cli-only

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTWINWATCH_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# The Windows build of twinwatch-cli, cross-built with MinGW-w64 and tested under Wine,
# against the Linux program of the normal build above.
bash scripts/test-windows.sh

bash scripts/fuzz.sh 60
