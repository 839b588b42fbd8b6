#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages needed to build, test and run Twinwatch.
# Safe to run again: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgit2-dev git
  libgtest-dev googletest
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqscintilla2-qt6-dev
  qt6-translations-l10n libqscintilla2-qt6-l10n
  libgl-dev
  python3 python3-xlrd python3-jsonschema
  xvfb xauth fonts-dejavu-core
  desktop-file-utils man-db librsvg2-bin
  lintian file
  clang libclang-rt-14-dev
  chromium nodejs
  g++-mingw-w64-x86-64-posix mingw-w64 wine wine64 zip
)
# npm: Debian's package, unless Node.js came from elsewhere with an npm of its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test of the html report drives Chromium through puppeteer-core, as its
# lock file pins it: installed again when node_modules is missing or older than the lock.
html_test="$(dirname "$0")/../tests/html"
if [ ! "$html_test/node_modules/.package-lock.json" -nt "$html_test/package-lock.json" ]; then
  npm ci --prefix "$html_test" --no-audit --no-fund --loglevel=error
fi
