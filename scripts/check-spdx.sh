#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file, script and CMake file of ours names its licence in its
# first comment lines; with --fix, adds the line where it is missing (after a #! line).
# Data files (fixtures, translations, man pages, the vendored schema) are covered by the
# package's copyright file instead, so that their line numbers stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
fix=0
[ "${1:-}" = "--fix" ] && fix=1

missing=0
while IFS= read -r file; do
  case "$file" in
    *.cpp|*.h|*.c|*.js|*.mjs) mark="// $tag" ;;
    *.sh|*.py|*CMakeLists.txt|*.cmake|.ci/run) mark="# $tag" ;;
    *) continue ;;
  esac
  head -n 5 "$file" | grep -q "$tag" && continue
  if [ "$fix" -eq 1 ]; then
    if head -n 1 "$file" | grep -q '^#!'; then
      sed -i "1a $mark" "$file"
    else
      sed -i "1i $mark" "$file"
    fi
  else
    echo "no licence line: $file" >&2
    missing=1
  fi
done < <(git ls-files --cached --others --exclude-standard | grep -v -E '(^|/)(corpus|fixtures?|node_modules)/|^docs/|^tests/cli/sarif/')
exit "$missing"
