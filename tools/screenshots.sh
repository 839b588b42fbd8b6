#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots under Xvfb, in German and in English: a search over
# Lazarus's SynEdit sources, shown in the list, the hierarchy, the overview and a
# comparison window.
# Usage: bash tools/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-/usr/lib/lazarus/2.2.6/components/synedit}"
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target twinwatch-screenshots >/dev/null
for language in "" /EN; do
  xvfb-run -a -s "-screen 0 1280x800x24" build/tools/twinwatch-screenshots "$folder" docs $language
done
