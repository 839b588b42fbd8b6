#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb: a search over Lazarus's SynEdit sources.
# Usage: bash tools/screenshots.sh [FOLDER] [/EN]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-/usr/lib/lazarus/2.2.6/components/synedit}"
bash scripts/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target twinwatch-screenshots >/dev/null
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/twinwatch-screenshots "$folder" docs "${2:-}"
