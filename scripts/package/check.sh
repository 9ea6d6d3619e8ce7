#!/usr/bin/env bash
# Checks the Debian package in BUILD_DIR as Debian would and as a player
# would meet it: lintian --pedantic on the whole upload (the .changes with the
# source package, the binaries and the .buildinfo) with no error or warning
# and no info or pedantic tag that is not explained below, the files where Debian's policy for games puts them, the
# icons, the manual page, the desktop and AppStream data, one licence in the
# copyright file, the AppStream data and the About window, the debug symbols
# of the -dbgsym package, and then the unpacked program started through its
# desktop entry and by the package's autopkgtests, each in a private Xvfb
# (the second under weston, as a Wayland client).
#   usage: scripts/package/check.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
debs=("$build"/tarvol_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one package in $build, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
dbgsyms=("$build"/tarvol-dbgsym_*.deb)
[[ ${#dbgsyms[@]} -eq 1 && -f ${dbgsyms[0]} ]] || { echo "expected one -dbgsym package in $build, found: ${dbgsyms[*]}"; exit 1; }
dbgsym=${dbgsyms[0]}
fail() { echo "package check: $*"; exit 1; }

changes_files=("$build"/tarvol_*.changes)
[[ ${#changes_files[@]} -eq 1 && -f ${changes_files[0]} ]] ||
  { echo "expected one .changes in $build, found: ${changes_files[*]}"; exit 1; }
changes=${changes_files[0]}
# The whole upload that the .changes lists: the source package, both
# binaries and the .buildinfo.
for listed in $(awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $5 }' "$changes"); do
  [[ -f $build/$listed ]] || fail "$(basename "$changes") lists $listed, which is not in $build"
done
for kind in '\.dsc' '\.tar\.' '_[^_]*\.buildinfo' '-dbgsym_.*\.deb' '^tarvol_.*\.deb'; do
  awk '/^Files:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $5 }' "$changes" | grep -q -- "$kind" ||
    fail "$(basename "$changes") lists no file matching $kind"
done

# The info and pedantic tags lintian may report, each with why it stays; any
# other fails, as does any warning or error. Add a tag here only with the
# reason it cannot be mended, as
#   [tag-name]="why it stays"
declare -A explained=(
  [out-of-date-standards-version]="one source package builds on Debian 12 and 13: Debian 13's lintian
    (2.122) would have the policy of its day, 4.7, named, and Debian 12's (2.116) warns of any
    version newer than the 4.6.2 it knows (newer-standards-version); the package names 4.6.2,
    which it follows"
)
echo "lintian --pedantic $(basename "$changes")"
tags=$(lintian --fail-on error,warning --display-info --pedantic "$changes" \
         2> >(grep -v 'running with root privileges' >&2)) || fail "lintian: $tags"
# "I: PACKAGE[ TYPE]: TAG ...", the type being "source" or "binary".
while read -r severity tag; do
  if [[ ($severity == I || $severity == P) && -z ${explained[$tag]+set} ]]; then
    fail "lintian reports the $severity tag $tag, which nothing explains"
  fi
done < <(sed -nE 's/^([A-Z]): [^:]+: ([^ ]+).*/\1 \2/p' <<< "$tags")

# Built as Debian builds its own packages: fortified, with full RELRO.
hardening=$(lintian --display-info --tags hardening-no-relro,hardening-no-bindnow,hardening-no-fortify-functions \
              "$deb" 2>/dev/null || true)
[[ -z $hardening ]] || fail "not built hardened: $hardening"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

id=io.github.tarvol.tarvol
for file in usr/games/tarvol usr/share/man/man6/tarvol.6.gz usr/share/doc/tarvol/copyright \
            usr/share/doc/tarvol/changelog.gz usr/share/applications/$id.desktop \
            usr/share/metainfo/$id.metainfo.xml usr/share/icons/hicolor/scalable/apps/$id.svg; do
  [[ -f $root/$file ]] || fail "not in the package: /$file"
done
# The icon theme's fixed sizes, each a PNG of its own size.
for size in 16 22 24 32 48 64 128 256; do
  png=usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $root/$png ]] || fail "not in the package: /$png"
  file -b "$root/$png" | grep -q "^PNG image data, $size x $size," || fail "/$png is not a $size x $size PNG"
done
# The desktop matches the program's windows to its entry by their class.
grep -qx 'StartupWMClass=tarvol' "$root/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not name the windows' class tarvol"
[[ ! -e $root/usr/bin ]] || fail "a game belongs in /usr/games, not /usr/bin"
file -b "$root/usr/games/tarvol" | grep -q ', stripped' || fail "/usr/games/tarvol is not stripped"
# Its debug symbols are in the -dbgsym package, found by the program's build ID.
build_id=$(file -b "$root/usr/games/tarvol" | sed -n 's/.*BuildID\[sha1\]=\([0-9a-f]*\).*/\1/p')
[[ -n $build_id ]] || fail "/usr/games/tarvol has no build ID"
grep -q "/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<< "$(dpkg-deb -c "$dbgsym")" ||
  fail "$(basename "$dbgsym") has no debug symbols for build ID $build_id"
# No directory follows the builder's umask.
loose=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print $1, $NF }')
[[ -z $loose ]] || fail "directories not 0755: $loose"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Section) == games ]] || fail "Section is not games"
for dep in libqt6widgets6 fonts-dejavu-core; do
  [[ $(field Depends) == *"$dep"* ]] || fail "does not depend on $dep"
done
# The layout's own fonts are recommended, not depended on: DejaVu stands in
# for each of them (debian/control says why that is enough).
for dep in qt6-wayland 'fonts-liberation (>= 1:2) | fonts-liberation2' fonts-urw-base35 fonts-comic-neue; do
  [[ $(field Recommends) == *"$dep"* ]] || fail "$dep is not recommended"
  [[ $(field Depends) != *"$dep"* ]] || fail "depends on $dep, which is only recommended"
done

# The manual page renders cleanly at the width of a terminal, in the C
# locale (ASCII) as in UTF-8.
for locale in C C.UTF-8; do
  warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/tarvol.6.gz" 2>&1 > /dev/null)
  [[ -z $warnings ]] || fail "man reports in the locale $locale: $warnings"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstream=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml") ||
  fail "appstreamcli: $appstream"
# The developer is named by the developer tag of AppStream 1.0, which
# replaced developer_name; AppStream before 1.0 (Debian 12's) knows only the
# old tag and calls the new one unknown, its one remark there.
remarks=$(grep -E '^[IWEP]: ' <<< "$appstream" || true)
if dpkg --compare-versions "$(appstreamcli --version | sed -n 's/^AppStream version: //p')" lt 1.0; then
  remarks=$(grep -vE '^I: [^ ]+: unknown-tag developer$' <<< "$remarks" || true)
fi
[[ -z $remarks ]] || fail "appstreamcli has remarks: $appstream"
# What the AppStream data says the package provides, it installs.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -n $launchable && -f $root/usr/share/applications/$launchable ]] || fail "launchable '$launchable' is not installed"
# Every screenshot it names is a picture of docs/screenshots, of the size it
# gives, which the project's site publishes under the same name.
shots=$(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1 \2 \3:p' "$metainfo")
[[ $(wc -l <<< "$shots") -eq 3 ]] || fail "the AppStream data does not name the three screenshots: $shots"
while read -r width height url; do
  picture=$(dirname "$0")/../../docs/screenshots/$(basename "$url")
  [[ -f $picture ]] || fail "the AppStream screenshot $url is not in docs/screenshots"
  file -b "$picture" | grep -q "^PNG image data, $width x $height," ||
    fail "docs/screenshots/$(basename "$url") is not the $width x $height the AppStream data says"
done <<< "$shots"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[[ -n $binary && -x $root/usr/games/$binary ]] || fail "provided binary '$binary' is not in /usr/games"

# One licence everywhere: the copyright file's for all files, the AppStream
# data's, the LICENSE file's and the notice the About window shows, which the
# copyright file and LICENSE quote. The AppStream data itself is CC0-1.0,
# which the copyright file says in a stanza of its own; no stanza repeats
# another's files.
copyright=$root/usr/share/doc/tarvol/copyright
licence_of() { awk -v files="$1" 'BEGIN { RS = "" } $1 == "Files:" && $2 == files {
                 for (i = 1; i < NF; i++) if ($i == "License:") print $(i + 1) }' "$copyright"; }
licence=$(licence_of '*')
[[ $licence == LicenseRef-* ]] || fail "the copyright file's licence is '$licence'"
grep -q "<project_license>$licence</project_license>" "$metainfo" || fail "the AppStream licence is not $licence"
metadata_licence=$(sed -n 's:.*<metadata_license>\(.*\)</metadata_license>.*:\1:p' "$metainfo")
[[ $(licence_of "assets/$id.metainfo.xml") == "$metadata_licence" ]] ||
  fail "the copyright file does not give assets/$id.metainfo.xml its licence $metadata_licence"
grep -q "^License: $metadata_licence\$" "$copyright" || fail "the copyright file has no text for $metadata_licence"
repeated=$(sed -n 's/^Files: //p' "$copyright" | sort | uniq -d)
[[ -z $repeated ]] || fail "the copyright file names these files twice: $repeated"
# A stanza that says what Files: * says already only repeats it.
redundant=$(awk 'BEGIN { RS = "" } $1 == "Files:" {
                   terms = $0; sub(/^Files: [^\n]*\n/, "", terms)
                   if ($2 == "*") all = terms; else stanza[$2] = terms }
                 END { for (files in stanza) if (stanza[files] == all) print files }' "$copyright")
[[ -z $redundant ]] || fail "the copyright file's stanza for $redundant repeats Files: *"
squeeze() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
notice=$(sed -n '/"Label1"/,/;$/p' "$(dirname "$0")/../../app/windows/about_window.cpp" | grep -o '"[^"]*"' |
         grep -vx '"Label1"' | tr -d '"\n' | squeeze)
[[ -n $notice ]] || fail "cannot read the About window's notice"
grep -o '"[^"]*"' <<< "$(sed -n '/^License:/,$p' "$root/usr/share/doc/tarvol/copyright" | sed 's/^ //' | squeeze)" |
  tr -d '"' | grep -qxF "$notice" || fail "the copyright file does not quote the About window's notice: $notice"
grep -o '"[^"]*"' <<< "$(squeeze < "$(dirname "$0")/../../LICENSE")" | tr -d '"' | grep -qxF "$notice" ||
  fail "LICENSE does not quote the About window's notice: $notice"
grep -q "$metadata_licence" "$(dirname "$0")/../../LICENSE" || fail "LICENSE does not name the AppStream data's $metadata_licence"

TARVOL_INSTALLED_ROOT=$root "$build/tests/e2e/installed_tests" --gtest_brief=1
# Each autopkgtest as autopkgtest runs it without allow-stderr: a line on
# stderr fails it.
for test in $(sed -n 's/^Tests: //p' "$(dirname "$0")/../../debian/tests/control"); do
  echo "autopkgtest $test, on the unpacked package"
  { errors=$(TARVOL_ROOT=$root "$(dirname "$0")/../../debian/tests/$test" 2>&1 >&3); } 3>&1 ||
    fail "the autopkgtest $test failed: $errors"
  [[ -z $errors ]] || fail "the autopkgtest $test wrote to stderr: $errors"
done
echo "package check: $(basename "$deb") passed"
