#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a manual page, as man shows it, names every long option that
# `twinwatch-cli --help` lists. Prints the missing ones and fails when there are any.
# Usage: bash scripts/check-man-options.sh TWINWATCH_CLI MANUAL_PAGE
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "Usage: $0 TWINWATCH_CLI MANUAL_PAGE" >&2
  exit 2
fi
cli="$1"
page="$2"
command -v man >/dev/null || { echo "check-man-options: man is missing (Debian package man-db)" >&2; exit 1; }
shown="$(MANWIDTH=120 LC_ALL=C.UTF-8 man -l "$page" 2>&1)" || {
  echo "check-man-options: man cannot show $page:" >&2
  echo "$shown" >&2
  exit 1
}
options="$("$cli" --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)"
[ -n "$options" ] || { echo "check-man-options: $cli --help lists no long option" >&2; exit 1; }
missing=()
for option in $options; do
  grep -qE -- "(^|[^a-z0-9-])${option}([^a-z0-9-]|\$)" <<<"$shown" || missing+=("$option")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "check-man-options: $page does not name these options of $cli: ${missing[*]}" >&2
  exit 1
fi
echo "check-man-options: $page names all $(wc -w <<<"$options") long options of $(basename "$cli")"
