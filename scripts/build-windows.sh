#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds twinwatch-cli for 64-bit Windows with Debian's MinGW-w64 compiler
# (windows/mingw-w64-x86_64.cmake): build-windows/twinwatch-cli.exe, one file linked
# statically that runs on a plain Windows 10 or 11, its tests (tests/windows/), and the
# zip build-windows/twinwatch-cli-<version>-win64.zip (cpack -G ZIP: the .exe, README.txt,
# LICENSE and the licences of the runtime linked into it). Installs what is missing first.
# scripts/test-windows.sh runs the tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/windows/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows -j"$(nproc)"
(cd build-windows && cpack -G ZIP >/dev/null)
ls build-windows/twinwatch-cli.exe build-windows/twinwatch-cli-*-win64.zip
