#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the program icon twinwatch.svg into the PNG sizes that are installed and
# built into the program. The PNGs are kept in the repository, so a build needs no
# SVG renderer; run this after changing the SVG (needs rsvg-convert, Debian package
# librsvg2-bin, which scripts/setup.sh installs).
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" twinwatch.svg -o "twinwatch-$size.png"
done
