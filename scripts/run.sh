#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Twinwatch and starts it.
# The desktop window needs a display; on a server without one, run it under Xvfb:
#   xvfb-run -a bash scripts/run.sh
# With --cli the command-line program runs instead, on the given folder or the current one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"

if [ "${1:-}" = "--cli" ]; then
  shift
  exec build/cli/twinwatch-cli -r "${1:-.}"
fi
if [ -x build/app/twinwatch ]; then
  exec build/app/twinwatch "$@"
fi
exec build/cli/twinwatch-cli -r "${1:-.}"
