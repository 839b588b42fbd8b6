#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of a finished build, installs it, checks the installed copy
# as a user meets it, and removes the package again.
#
#   bash scripts/package-test.sh BUILD_FOLDER      (as root; BUILD_FOLDER is built already)
#
# Checks: the desktop entry is valid; the manual pages show and name every long option
# of twinwatch-cli; the installed twinwatch-cli runs; the installed twinwatch, started
# under Xvfb by a user who cannot write /usr/bin (twinwatch-ci, created when missing) and
# by root, keeps its settings in ~/.config/twinwatch/ and writes nothing into /usr/bin.
# The desktop program closes itself through TWINWATCH_QUIT_AFTER_MS.
set -euo pipefail

say() { echo "package-test: $*"; }
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "Usage: bash $0 BUILD_FOLDER" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || fail "run me as root: I install and remove the package twinwatch"
[ -d "$1" ] || fail "no build folder $1"
build="$(cd "$1" && pwd)"
scripts="$(cd "$(dirname "$0")" && pwd)"
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build folder (no CPackConfig.cmake)"
for program in app/twinwatch cli/twinwatch-cli; do
  [ -x "$build/$program" ] || fail "$build/$program is missing: build first"
done
for tool in cpack dpkg-deb desktop-file-validate man xvfb-run runuser; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run bash scripts/setup.sh"
done

user=twinwatch-ci
work="$(mktemp -d)"
chmod 755 "$work"
cleanup() {
  if dpkg-query -W -f='${Status}' twinwatch 2>/dev/null | grep -q "install ok installed"; then
    say "removing the package"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq twinwatch >/dev/null || echo "package-test: could not remove twinwatch" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# apt would keep a copy of the same version that is installed already instead of this build's.
if dpkg-query -W -f='${Status}' twinwatch 2>/dev/null | grep -q "install ok installed"; then
  say "twinwatch is installed already; removing it first"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq twinwatch >/dev/null || fail "cannot remove the installed twinwatch"
fi

say "making the package"
rm -f "$build"/twinwatch_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$build"/twinwatch_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no twinwatch_*.deb in $build"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
grep -q "libqt6widgets6" <<<"$depends" || fail "the package's Depends lacks the Qt libraries (dpkg-shlibdeps): '$depends'"

say "installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get install $deb failed"
}

for file in /usr/bin/twinwatch /usr/bin/twinwatch-cli /usr/share/applications/twinwatch.desktop \
  /usr/share/icons/hicolor/scalable/apps/twinwatch.svg /usr/share/man/man1/twinwatch.1 /usr/share/man/man1/twinwatch-cli.1; do
  [ -f "$file" ] || fail "the package did not install $file (for manual pages: does /etc/dpkg/dpkg.cfg.d exclude /usr/share/man?)"
done
for size in 16 32 48 64 128 256; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/twinwatch.png"
  [ -f "$icon" ] || fail "the package did not install $icon"
done

say "checking the desktop entry"
desktop-file-validate /usr/share/applications/twinwatch.desktop || fail "desktop-file-validate rejects the installed desktop entry"

say "checking the manual pages"
bash "$scripts/check-man-options.sh" /usr/bin/twinwatch-cli /usr/share/man/man1/twinwatch-cli.1 ||
  fail "the installed manual page twinwatch-cli.1 misses options"
page="$(MANWIDTH=120 LC_ALL=C.UTF-8 man -l /usr/share/man/man1/twinwatch.1 2>&1)" || fail "man cannot show twinwatch.1: $page"
grep -q ".config/twinwatch/twinwatch.ini" <<<"$page" || fail "twinwatch.1 does not tell where the settings file lives"

say "running the installed twinwatch-cli"
shown="$(/usr/bin/twinwatch-cli --version)" || fail "/usr/bin/twinwatch-cli --version failed"
[ "$shown" = "twinwatch-cli $version" ] || fail "/usr/bin/twinwatch-cli --version says '$shown', the package is $version"
mkdir "$work/src"
for name in a b; do
  printf 'unit %s;\ninterface\nimplementation\n  x := 1;\n  y := 2;\n  z := 3;\n  w := 4;\nend.\n' "$name" >"$work/src/$name.pas"
done
status=0
/usr/bin/twinwatch-cli -q --fail-on-duplicates "$work/src" >"$work/report.txt" || status=$?
[ "$status" -eq 1 ] || fail "the installed twinwatch-cli should find one pair in $work/src (exit 1), it exited $status"

# Starts the installed desktop program as USER with HOME and waits until it closed itself.
run_desktop_program() {
  local as="$1" home="$2"
  (cd / && runuser -u "$as" -- env -u XDG_CONFIG_HOME HOME="$home" TWINWATCH_QUIT_AFTER_MS=1500 \
    timeout 60 xvfb-run -a -s "-screen 0 1280x800x24" /usr/bin/twinwatch) >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    fail "the installed twinwatch, started by $as, did not end cleanly"
  }
}

# Settings file of USER with HOME after a start of the program; /usr/bin stays as it was.
check_settings_place() {
  local as="$1" home="$2"
  rm -rf "$home/.config/twinwatch"
  touch "$work/stamp"
  say "starting the installed twinwatch as $as"
  run_desktop_program "$as" "$home"
  [ -f "$home/.config/twinwatch/twinwatch.ini" ] ||
    fail "twinwatch started by $as did not write $home/.config/twinwatch/twinwatch.ini"
  grep -q '^\[Config\]' "$home/.config/twinwatch/twinwatch.ini" ||
    fail "$home/.config/twinwatch/twinwatch.ini holds no [Config] section"
  [ "$(stat -c %U "$home/.config/twinwatch/twinwatch.ini")" = "$as" ] ||
    fail "$home/.config/twinwatch/twinwatch.ini does not belong to $as"
  # Other packages may be installed meanwhile; a file no package owns came from twinwatch.
  local written
  written="$(find /usr/bin -maxdepth 1 ! -type d -newer "$work/stamp" | while read -r file; do
    dpkg -S "$file" >/dev/null 2>&1 || echo "$file"
  done)"
  [ -z "$written" ] || fail "twinwatch started by $as wrote into /usr/bin: $written"
}

id -u "$user" >/dev/null 2>&1 || { say "adding the user $user"; useradd -m "$user" || fail "useradd -m $user failed"; }
home="$(getent passwd "$user" | cut -d: -f6)"
[ -d "$home" ] || fail "the home folder $home of $user is missing"
check_settings_place "$user" "$home"
mkdir "$work/root-home"
check_settings_place root "$work/root-home"

say "all checks passed for $(basename "$deb")"
