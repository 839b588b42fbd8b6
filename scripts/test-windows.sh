#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests the Windows build of twinwatch-cli under Wine: cross-builds it and its zip
# (scripts/build-windows.sh), runs its own tests (tests/windows/: the engine's tests that
# need no POSIX file types, the platform layer's, the Windows file system's cases), then the
# command-line tests that apply to Windows with the .exe in place of the Linux program
# (the Linux build's cli_tests in build/, which scripts/test.sh makes first), and compares
# the .exe's reports with the Linux program's (bench/windows-compare.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-windows.sh

# Wine with a prefix of the build's own, made once, and its server kept for the runs.
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
wine_run="$PWD/build-windows/wine-run.sh"
"$wine_run" cmd /c exit
wineserver -p 2>/dev/null || true  # kept for the runs; already there when another run keeps it
trap 'wineserver -k 2>/dev/null || true' EXIT

ctest --test-dir build-windows --output-on-failure -j"$(nproc)"

# The command-line tests, but those of what Windows has not: FIFOs, devices, file modes,
# symbolic links, signals and descriptors; names that no Windows file can have (bytes that
# are no UTF-8, '"' and '|'); trees deeper than Wine's Unix names reach; git, which the
# Windows build leaves out; and the sarif base of a Unix folder (the .exe's is a drive's).
not_on_windows=(
  CliHostile.FolderWithFifoAndDevicesFinishes
  CliHostile.OutputOntoLinksDevicesAndFifosKeepsThem
  CliHostile.ReportModesFollowTheUmaskAndReadOnlyReportsAreKept
  CliHostile.WarningStartsOnALineOfItsOwn
  CliHostile.Latin1NamesStayDistinctInJson
  CliHostile.NamesThatAreNotUtf8StayDistinctInCpdAndXls
  CliWalk.ReportThroughTheShellsDescriptorKeepsTheFile
  CliWalk.SignalIgnoredAtStartStaysIgnored
  CliWalk.UnreadableFoldersAsAnotherUser
  CliWalk.WhatTheWalkCannotOpenIsReportedAndTheRunFails
  Cli.CsvAndJsonReports
  Cli.BaselineLeavesOutKnownPairsWhereverTheirLinesMoved
  Cli.SarifReportValidatesAndKeepsItsFingerprints
  CliFigures.MarkdownGivesTheFiguresFoldersAndLargestBlocks
  'GitFixture.*'
)
filter="-$(IFS=:; echo "${not_on_windows[*]}")"
TWINWATCH_CLI="$PWD/build-windows/twinwatch-cli.exe" TWINWATCH_CLI_EMULATOR="$wine_run" \
  build/tests/cli/cli_tests --gtest_filter="$filter" --gtest_brief=1

# What the Windows build lacks ends the run, naming it, instead of a partial answer.
work="$(mktemp -d)"
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT
printf 'implementation\n  x := 1;\n' > "$work/a.pas"
for option in --gitignore "--baseline-from-ref HEAD"; do
  # shellcheck disable=SC2086
  if "$wine_run" build-windows/twinwatch-cli.exe $option "$work" >/dev/null 2>"$work/err.txt"; then
    echo "twinwatch-cli.exe $option: exit 0, expected 2" >&2
    exit 1
  fi
  grep -q "has no git support" "$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
done
echo "git options of the Windows build: exit 2 with the reason"

bash bench/windows-compare.sh
