#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian packages of a finished build, checks them, installs them, checks the
# installed copies as a user meets them, and removes the packages again.
#
#   bash scripts/package-test.sh BUILD_FOLDER      (as root; BUILD_FOLDER is built already)
#
# A build with the desktop program (TWINWATCH_GUI, the default) makes twinwatch-cli and
# twinwatch, a build without it twinwatch-cli alone; a build with debugging information
# (RelWithDebInfo) also the -dbgsym package of each.
#
# The packages: lintian prints no error and no warning; an informational tag may stay
# only when the README's "Install" section names it and says why. Each package holds
# usr/share/doc/<package>/copyright in Debian's machine-readable format and changelog.gz,
# whose latest entry is the package's version, the project's, which the manual pages
# name too; every .gz is made by gzip -9n; the descriptions name every report format
# twinwatch-cli accepts; the programs are stripped and built with the stack protector,
# and where the build has debugging information, it is in the -dbgsym package under the
# program's build id.
#
# twinwatch-cli: neither its Depends nor what they depend on in turn hold Qt or
# QScintilla, also as apt-get install -s sees it; installed alone it links no Qt library
# (ldd), its manual page names every option, --version names the version (and the git
# commit when built from a checkout), and it finds the pair in a small tree.
#
# twinwatch: Depends on Qt and QScintilla and recommends their German texts. Installed
# beside twinwatch-cli, its desktop entry is valid, its manual page tells where the
# settings live, and the program, started under Xvfb by a user who cannot write /usr/bin
# (twinwatch-ci, created when missing) and by root, keeps its settings in
# ~/.config/twinwatch/ and writes nothing into /usr/bin. It closes itself through
# TWINWATCH_QUIT_AFTER_MS.
#
# TWINWATCH_BUILD_LOCK, when set, names a lock file that cpack runs under (flock), for
# machines where several builds share the processors.
set -euo pipefail
shopt -s nullglob

say() { echo "package-test: $*"; }
fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "Usage: bash $0 BUILD_FOLDER" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || fail "run me as root: I install and remove the packages twinwatch-cli and twinwatch"
[ -d "$1" ] || fail "no build folder $1"
build="$(cd "$1" && pwd)"
scripts="$(cd "$(dirname "$0")" && pwd)"
readme="$scripts/../README.md"
[ -f "$build/CPackConfig.cmake" ] || fail "$build is not a configured build folder (no CPackConfig.cmake)"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version="$(cache_value CMAKE_PROJECT_VERSION)"
source_dir="$(cache_value twinwatch_SOURCE_DIR)"
[ -n "$version" ] && [ -d "$source_dir" ] || fail "$build/CMakeCache.txt names no project version or source folder"
packages=(twinwatch-cli)
programs=(cli/twinwatch-cli)
tools=(cpack dpkg-deb lintian apt-get apt-cache ldd readelf od man)
gui="$(cache_value TWINWATCH_GUI)"
if [[ ! "${gui^^}" =~ ^(OFF|0|FALSE|NO|N)$ ]]; then
  packages+=(twinwatch)
  programs+=(app/twinwatch)
  tools+=(desktop-file-validate xvfb-run runuser)
fi
for program in "${programs[@]}"; do
  [ -x "$build/$program" ] || fail "$build/$program is missing: build first"
done
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run bash scripts/setup.sh"
done

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
remove_packages() {
  local present=() name
  for name in twinwatch twinwatch-cli twinwatch-dbgsym twinwatch-cli-dbgsym; do
    installed "$name" && present+=("$name")
  done
  [ ${#present[@]} -eq 0 ] ||
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq "${present[@]}" >/dev/null
}
apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "$@" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get install $* failed"
  }
}

user=twinwatch-ci
work="$(mktemp -d)"
chmod 755 "$work"
cleanup() {
  say "removing the packages"
  remove_packages || echo "package-test: could not remove the packages twinwatch and twinwatch-cli" >&2
  rm -rf "$work"
}
trap cleanup EXIT

# apt would keep an installed copy of the same version instead of this build's.
remove_packages || fail "cannot remove the installed twinwatch or twinwatch-cli"

say "making the packages"
rm -f "$build"/twinwatch*.deb "$build"/twinwatch*.ddeb
lock=()
[ -z "${TWINWATCH_BUILD_LOCK:-}" ] || lock=(flock "$TWINWATCH_BUILD_LOCK")
(cd "$build" && "${lock[@]}" cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
# Debugging information in the build: a .debug_info section in the built program.
debug_info=0
grep -qF " .debug_info " <<<"$(readelf -S -W "$build/cli/twinwatch-cli")" && debug_info=1
declare -A deb dbgsym
for package in "${packages[@]}"; do
  files=("$build/${package}_${version}_"*.deb)
  [ ${#files[@]} -eq 1 ] || fail "cpack made no ${package}_${version}_*.deb in $build"
  deb[$package]="${files[0]}"
  files=("$build/${package}-dbgsym_${version}_"*.ddeb)
  if [ "$debug_info" -eq 1 ]; then
    [ ${#files[@]} -eq 1 ] || fail "cpack made no ${package}-dbgsym_${version}_*.ddeb in $build, though the build has debugging information"
    dbgsym[$package]="${files[0]}"
  fi
done
made=("$build"/twinwatch*.deb "$build"/twinwatch*.ddeb)
[ ${#made[@]} -eq $(((1 + debug_info) * ${#packages[@]})) ] ||
  fail "cpack made other packages than ${packages[*]} (and their -dbgsym where the build has debugging information): $(cd "$build" && echo twinwatch*.deb twinwatch*.ddeb)"

say "running lintian on $(cd "$build" && echo twinwatch*.deb twinwatch*.ddeb)"
lintian --display-info "${made[@]}" >"$work/lintian.log" 2>&1 || true
grep -v -e '^running with root privileges' "$work/lintian.log" | grep -v -E '^[IP]: ' >"$work/lintian-serious.log" || true
[ ! -s "$work/lintian-serious.log" ] || { cat "$work/lintian-serious.log" >&2; fail "lintian reports errors or warnings (above)"; }
# An informational tag stays when the Install section names it and what it is about (its
# first word, as `Occurences` for spelling-error-in-binary), both in backquotes.
install_section="$(sed -n '/^## Install$/,/^## /p' "$readme")"
while read -r _ _ tag about _; do
  for name in "$tag" "$about"; do
    [ -z "$name" ] || [[ "$name" == "["* ]] || grep -qF "\`$name\`" <<<"$install_section" ||
      fail "lintian's informational tag '$tag $about' is not explained in the README's Install section"
  done
done < <(grep '^I: ' "$work/lintian.log" | sort -u)

say "checking what the packages hold"
message="$(cd "$work" && "$build/cli/twinwatch-cli" --format '?' . 2>&1 || true)"
format_list="$(sed -n 's/.*(use \(.*\))$/\1/p' <<<"$message" | sed 's/ or /, /g')"
[ -n "$format_list" ] || fail "cannot tell the report formats from twinwatch-cli's answer to an unknown one: $message"
IFS=', ' read -r -a formats <<<"$format_list"
for package in "${packages[@]}"; do
  content="$work/content/$package"
  mkdir -p "$content" "$content-dbgsym"
  dpkg-deb -x "${deb[$package]}" "$content"
  [ "$debug_info" -eq 0 ] || dpkg-deb -x "${dbgsym[$package]}" "$content-dbgsym"
  [ "$(dpkg-deb -f "${deb[$package]}" Version)" = "$version" ] || fail "$package's version is not the project's, $version"
  doc="$content/usr/share/doc/$package"
  [ "$(head -n 1 "$doc/copyright" 2>/dev/null)" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "$package has no usr/share/doc/$package/copyright in Debian's machine-readable format"
  [ -f "$doc/changelog.gz" ] || fail "$package has no usr/share/doc/$package/changelog.gz"
  latest="$(gzip -dc "$doc/changelog.gz" | sed -n 1p)"
  [[ "$latest" == "twinwatch ($version) "* ]] || fail "the latest entry of $package's changelog is '$latest', the package is $version"
  # gzip -9n: no file name (flags 00), no time stamp, best compression (extra flags 02).
  while IFS= read -r -d '' gz; do
    header="$(od -An -tx1 -N9 "$gz" | tr -d ' \n')"
    [ "$header" = 1f8b08000000000002 ] || fail "${gz#"$content"/} in $package is not made by gzip -9n (header $header)"
  done < <(find "$content" -name '*.gz' -type f -print0)
  for page in "$content"/usr/share/man/man1/*; do
    text="$(gzip -dc "$page")"
    th="$(grep -m 1 '^\.TH ' <<<"$text")" || fail "${page#"$content"/} in $package has no .TH line"
    grep -qF "\"Twinwatch $version\"" <<<"$th" || fail "${page#"$content"/} in $package names another version: $th"
  done
  description="$(dpkg-deb -f "${deb[$package]}" Description)"
  for format in "${formats[@]}"; do
    grep -qiw -- "$format" <<<"$description" || fail "the description of $package does not name the report format $format"
  done
  for program in "$content"/usr/bin/*; do
    sections="$(readelf -S -W "$program")"
    for section in .symtab .debug_info .comment; do
      ! grep -qF " $section " <<<"$sections" || fail "${program#"$content"/} in $package still has its $section section"
    done
    # Captured first: grep -q ends early, and pipefail would count readelf's SIGPIPE.
    symbols="$(readelf --dyn-syms -W "$program")"
    grep -q ' __stack_chk_fail' <<<"$symbols" ||
      fail "${program#"$content"/} in $package was built without the stack protector"
    [ "$debug_info" -eq 1 ] || continue
    id="$(readelf -n "$program" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')"
    symbols="$content-dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    [ -n "$id" ] && [ -f "$symbols" ] || fail "$package-dbgsym holds no symbols for ${program#"$content"/} (build id '$id')"
    sections="$(readelf -S -W "$symbols" 2>/dev/null)"
    for section in .symtab .debug_info; do
      grep -qF " $section " <<<"$sections" || fail "the symbols of ${program#"$content"/} in $package-dbgsym lack $section"
    done
  done
done
for file in usr/bin/twinwatch-cli usr/share/man/man1/twinwatch-cli.1.gz; do
  [ -f "$work/content/twinwatch-cli/$file" ] || fail "twinwatch-cli does not hold $file"
done

say "checking that twinwatch-cli needs no Qt"
cli_depends="$(dpkg-deb -f "${deb[twinwatch-cli]}" Depends)"
grep -q "libstdc++6" <<<"$cli_depends" || fail "twinwatch-cli's Depends lacks the C++ runtime (dpkg-shlibdeps): '$cli_depends'"
! grep -qiE 'qt|qscintilla' <<<"$cli_depends" || fail "twinwatch-cli depends on Qt: '$cli_depends'"
mapfile -t depended < <(sed 's/([^)]*)//g; s/[|,]/\n/g' <<<"$cli_depends" | sed 's/:any//; s/ //g' | grep .)
closure="$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
  --no-enhances "${depended[@]}" | grep -v '^ ' | sort -u)" || fail "apt-cache depends ${depended[*]} failed"
! grep -iE 'qt[0-9]|qscintilla' <<<"$closure" ||
  fail "installing twinwatch-cli would bring Qt: its Depends (${depended[*]}) depend in turn on the packages above"
simulated="$(apt-get install -s "${deb[twinwatch-cli]}" 2>&1)" || { echo "$simulated" >&2; fail "apt-get install -s of twinwatch-cli failed"; }
! grep -iE '^Inst .*(qt[0-9]|qscintilla)' <<<"$simulated" || fail "installing twinwatch-cli alone would install Qt (above)"

if [ ${#packages[@]} -eq 2 ]; then
  depends="$(dpkg-deb -f "${deb[twinwatch]}" Depends)"
  for library in libqt6core6 libqt6widgets6 libqscintilla2-qt6; do
    grep -q "$library" <<<"$depends" || fail "twinwatch's Depends lacks $library (dpkg-shlibdeps): '$depends'"
  done
  recommends="$(dpkg-deb -f "${deb[twinwatch]}" Recommends)"
  for texts in qt6-translations-l10n libqscintilla2-qt6-l10n; do
    grep -qw "$texts" <<<"$recommends" || fail "twinwatch does not recommend $texts: '$recommends'"
  done
fi

# PROGRAM --version names the package's version and, when the build's sources are a git
# checkout, one of its commits.
check_version() {
  local program="$1" shown rest commit="" top
  shown="$("/usr/bin/$program" --version)" || fail "/usr/bin/$program --version failed"
  rest="${shown#"$program $version"}"
  local pattern='^ \(git ([0-9a-f]{7,40})(, modified)?\)$'
  if [ "$rest" = "$shown" ]; then
    fail "/usr/bin/$program --version says '$shown', the package is $version"
  elif [[ "$rest" =~ $pattern ]]; then
    commit="${BASH_REMATCH[1]}"
  elif [ -n "$rest" ]; then
    fail "/usr/bin/$program --version says '$shown': after the version only ' (git COMMIT)' may follow"
  fi
  top="$(git -c safe.directory="$source_dir" -C "$source_dir" rev-parse --show-toplevel 2>/dev/null || true)"
  if [ -n "$top" ] && [ "$(realpath "$top")" = "$(realpath "$source_dir")" ]; then
    [ -n "$commit" ] || fail "/usr/bin/$program --version names no commit, though it was built from the git checkout $source_dir"
    git -c safe.directory="$source_dir" -C "$source_dir" cat-file -e "$commit^{commit}" 2>/dev/null ||
      fail "/usr/bin/$program --version names the commit $commit, which $source_dir does not hold"
  else
    [ -z "$commit" ] || fail "/usr/bin/$program --version names the commit $commit, though $source_dir is no git checkout"
  fi
}

say "installing $(basename "${deb[twinwatch-cli]}") alone"
apt_install "${deb[twinwatch-cli]}"
! installed twinwatch || fail "installing twinwatch-cli installed twinwatch too"
linked="$(ldd /usr/bin/twinwatch-cli)" || fail "ldd /usr/bin/twinwatch-cli failed"
! grep -iE 'qt|qscintilla' <<<"$linked" || fail "the installed twinwatch-cli links Qt (above)"

say "checking the manual page of twinwatch-cli"
bash "$scripts/check-man-options.sh" /usr/bin/twinwatch-cli /usr/share/man/man1/twinwatch-cli.1.gz ||
  fail "the installed manual page twinwatch-cli.1.gz misses options"

say "running the installed twinwatch-cli"
check_version twinwatch-cli
mkdir "$work/src"
for name in a b; do
  printf 'unit %s;\ninterface\nimplementation\n  x := 1;\n  y := 2;\n  z := 3;\n  w := 4;\nend.\n' "$name" >"$work/src/$name.pas"
done
status=0
/usr/bin/twinwatch-cli -q --fail-on-duplicates "$work/src" >"$work/report.txt" || status=$?
[ "$status" -eq 1 ] || fail "the installed twinwatch-cli should find one pair in $work/src (exit 1), it exited $status"

if [ ${#packages[@]} -eq 1 ]; then
  say "all checks passed for $(basename "${deb[twinwatch-cli]}")"
  exit 0
fi

say "installing $(basename "${deb[twinwatch]}")"
apt_install "${deb[twinwatch]}"
for file in /usr/bin/twinwatch /usr/share/applications/twinwatch.desktop \
  /usr/share/icons/hicolor/scalable/apps/twinwatch.svg /usr/share/man/man1/twinwatch.1.gz; do
  [ -f "$file" ] || fail "the package did not install $file (for manual pages: does /etc/dpkg/dpkg.cfg.d exclude /usr/share/man?)"
done
for size in 16 32 48 64 128 256; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/twinwatch.png"
  [ -f "$icon" ] || fail "the package did not install $icon"
done
check_version twinwatch

say "checking the desktop entry"
desktop-file-validate /usr/share/applications/twinwatch.desktop || fail "desktop-file-validate rejects the installed desktop entry"

say "checking the manual page of twinwatch"
page="$(MANWIDTH=120 LC_ALL=C.UTF-8 man -l /usr/share/man/man1/twinwatch.1.gz 2>&1)" || fail "man cannot show twinwatch.1.gz: $page"
grep -q ".config/twinwatch/twinwatch.ini" <<<"$page" || fail "twinwatch.1 does not tell where the settings file lives"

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

say "all checks passed for $(basename "${deb[twinwatch-cli]}") and $(basename "${deb[twinwatch]}")"
