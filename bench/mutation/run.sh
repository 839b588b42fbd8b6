#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The mutation benchmark: how many edited copies of Pascal fragments a duplicate search
# finds, per kind of edit, for twinwatch-cli and for the peer jscpd.
#
# make_mutants.py takes the fragments listed in fragments.tsv (264 fragments of 8-20 lines
# from the statement parts of Debian's Free Pascal and Lazarus sources, 22 for each of 12
# kinds of edit), edits each one and plants the edited copy between two routines of another
# file of the corpus. It writes to bench/out/mutation: files.lst (the corpus, with the
# files that received a copy replaced by their modified copies under tree/), truth.tsv
# (where each original and its copy are) and jscpd-tree/ (the same files as links, at the
# corpus paths, for jscpd, which takes folders). It is built when missing or older than
# fragments.tsv or the generator (about 5 s; drawing new fragments with
# `make_mutants.py --reselect bench/out/mutation` reads the whole corpus and takes about
# a minute).
#
# Then it runs each configuration over the whole corpus (5,139 files) and prints recall
# per kind of edit and in total, with the wall time and peak memory of each run. A copy is
# found when the pairs reported between its original's file and its host file cover 70 %
# of both the original's and the copy's lines (score.py). Configurations:
#   classic              twinwatch-cli -l files.lst -q -f json
#   skip-comments        ... --skip-comments
#   ignore               ... --ignore-identifiers --ignore-literals
#   ignore+gap2          ... --ignore-identifiers --ignore-literals --max-gap-lines 2
#   jscpd                jscpd 5.3.2 -f pascal -l 4 -k 10 -z 100mb
#   jscpd-ignore         ... --ignore-identifiers --ignore-literals
# A twinwatch-cli that does not know an option exits with 2: that configuration shows
# n/a. twinwatch-cli is $TWINWATCH_CLI, else build-bench/cli/twinwatch-cli, else
# build/cli/twinwatch-cli; the script builds nothing. jscpd runs where npm is (installed
# once into bench/out/jscpd); its runs take 20 s and 6 GB, and 70-110 s and 12 GB with the
# ignore options. jscpd passes over files that are not valid UTF-8 (289 of the corpus), so
# the copies whose original or host is one of them (11 of 264) are lost to it.
#
# Usage: bash bench/mutation/run.sh [--tsv] [--no-jscpd]
#   --tsv       print kind, configuration, found, copies, recall per line instead of the table
#   --no-jscpd  leave out the jscpd runs
set -euo pipefail
cd "$(dirname "$0")/../.."

tsv=()
peer=1
for arg in "$@"; do
  case "$arg" in
    --tsv) tsv=(--tsv) ;;
    --no-jscpd) peer=0 ;;
    *) echo "usage: bash bench/mutation/run.sh [--tsv] [--no-jscpd]" >&2; exit 2 ;;
  esac
done

here=bench/mutation
out=bench/out/mutation
reports="$out/reports"
py=python3

if [ ! -f "$out/truth.tsv" ] || [ "$here/fragments.tsv" -nt "$out/truth.tsv" ] \
   || [ "$here/make_mutants.py" -nt "$out/truth.tsv" ]; then
  "$py" "$here/make_mutants.py" "$out"
fi
mkdir -p "$reports"

cli="${TWINWATCH_CLI:-}"
if [ -z "$cli" ]; then
  for candidate in build-bench/cli/twinwatch-cli build/cli/twinwatch-cli; do
    if [ -x "$candidate" ]; then cli="$candidate"; break; fi
  done
fi

scored=()   # NAME=REPORT for score.py, REPORT "-" for n/a
notes=()

timed() { # name, command... ; runs it with wall time and peak memory noted; returns its exit code
  local name="$1"; shift
  local rc=0
  /usr/bin/time -o "$reports/$name.time" -f "%e %M" "$@" || rc=$?
  if [ "$rc" -eq 0 ]; then
    read -r wall rss < <(tail -1 "$reports/$name.time")
    notes+=("$(printf '%-14s wall %6.1f s  peak %7.1f MB' "$name" "$wall" "$(awk -v k="$rss" 'BEGIN{print k/1024}')")")
  fi
  return "$rc"
}

twinwatch() { # name, options...
  local name="$1"; shift
  if [ -z "$cli" ]; then
    scored+=("$name=-"); notes+=("$(printf '%-14s n/a: no twinwatch-cli built' "$name")"); return
  fi
  local rc=0
  timed "$name" "$cli" -l "$out/files.lst" -q -f json "$@" > "$reports/$name.json" 2> "$reports/$name.err" || rc=$?
  if [ "$rc" -eq 0 ]; then
    scored+=("$name=$reports/$name.json")
  else
    scored+=("$name=-")
    notes+=("$(printf '%-14s n/a: exit %d: %s' "$name" "$rc" "$(grep -v ': warning: ' "$reports/$name.err" | head -1)")")
  fi
}

twinwatch classic
twinwatch skip-comments --skip-comments
twinwatch ignore --ignore-identifiers --ignore-literals
twinwatch ignore+gap2 --ignore-identifiers --ignore-literals --max-gap-lines 2

jscpd=bench/out/jscpd/node_modules/.bin/jscpd
if [ "$peer" = 1 ] && [ ! -x "$jscpd" ] && command -v npm >/dev/null; then
  npm i -E --prefix bench/out/jscpd --no-audit --no-fund --silent jscpd@5.3.2 >/dev/null
fi
peer_run() { # name, options...
  local name="$1"; shift
  if [ "$peer" = 0 ] || [ ! -x "$jscpd" ]; then
    scored+=("$name=-"); notes+=("$(printf '%-14s n/a: %s' "$name" "$([ "$peer" = 0 ] && echo left out || echo no npm)")"); return
  fi
  rm -rf "${reports:?}/$name"
  local rc=0
  # Links are followed (the tree is made of them); .gitignore is not read (bench/out is
  # ignored by the checkout's); -a gives the links' own paths, which score.py resolves.
  timed "$name" "$jscpd" -f pascal -l 4 -k 10 -z 100mb "$@" -r json -o "$reports/$name" \
    --follow-symlinks --no-gitignore -a -s "$PWD/$out/jscpd-tree" > "$reports/$name.log" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ] && [ -f "$reports/$name/jscpd-report.json" ]; then
    scored+=("$name=$reports/$name/jscpd-report.json")
  else
    scored+=("$name=-"); notes+=("$(printf '%-14s n/a: exit %d, see %s' "$name" "$rc" "$reports/$name.log")")
  fi
}
peer_run jscpd
peer_run jscpd-ignore --ignore-identifiers --ignore-literals

"$py" "$here/score.py" "${tsv[@]}" --jscpd-tree "$out/jscpd-tree" "$out/truth.tsv" "${scored[@]}"
if [ ${#tsv[@]} -eq 0 ]; then
  echo
  echo "twinwatch-cli: ${cli:-none}"
  printf '%s\n' "${notes[@]}"
fi
