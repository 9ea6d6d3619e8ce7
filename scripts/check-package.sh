#!/usr/bin/env bash
# Checks the Debian package in BUILD_DIR as Debian would and as a player
# would meet it: lintian with no error or warning and no info tag that is not
# explained below, the files where Debian's policy for games puts them, the
# icons, the manual page, the desktop and AppStream data, one licence in the
# copyright file, the AppStream data and the About window, the debug symbols
# of the -dbgsym package, and then the unpacked program started through its
# desktop entry and by the package's autopkgtest, each in a private Xvfb.
#   usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
debs=("$build"/tarvol_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one package in $build, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
dbgsyms=("$build"/tarvol-dbgsym_*.deb)
[[ ${#dbgsyms[@]} -eq 1 && -f ${dbgsyms[0]} ]] || { echo "expected one -dbgsym package in $build, found: ${dbgsyms[*]}"; exit 1; }
dbgsym=${dbgsyms[0]}
fail() { echo "package check: $*"; exit 1; }

# The info tags lintian may report, each with why it stays; any other fails.
# None today: add a tag here only with the reason it cannot be mended, as
#   [tag-name]="why it stays"
declare -A explained=()
echo "lintian $(basename "$deb") $(basename "$dbgsym")"
tags=$(lintian --fail-on error,warning --display-info "$deb" "$dbgsym" 2> >(grep -v 'running with root privileges' >&2)) ||
  fail "lintian: $tags"
while read -r severity _ tag _; do
  if [[ $severity == I: && -z ${explained[$tag]+set} ]]; then
    fail "lintian reports the info tag $tag, which nothing explains"
  fi
done <<< "$tags"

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
[[ $(field Recommends) == *qt6-wayland* ]] || fail "qt6-wayland is not recommended"
for dep in libqt6widgets6 fonts-liberation2 fonts-urw-base35 fonts-comic-neue; do
  [[ $(field Depends) == *"$dep"* ]] || fail "does not depend on $dep"
done

# The manual page renders cleanly at the width of a terminal.
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/tarvol.6.gz" 2>&1 > /dev/null)
[[ -z $warnings ]] || fail "man reports: $warnings"

desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstream=$(appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$id.metainfo.xml") ||
  fail "appstreamcli: $appstream"
grep -qE '^[IWEP]: ' <<< "$appstream" && fail "appstreamcli has remarks: $appstream"
# What the AppStream data says the package provides, it installs.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[[ -n $launchable && -f $root/usr/share/applications/$launchable ]] || fail "launchable '$launchable' is not installed"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[[ -n $binary && -x $root/usr/games/$binary ]] || fail "provided binary '$binary' is not in /usr/games"

# One licence everywhere: the copyright file's, the AppStream data's, and the
# notice the About window shows, which the copyright file quotes.
licence=$(sed -n 's/^License: //p' "$root/usr/share/doc/tarvol/copyright" | sort -u)
[[ $licence == LicenseRef-* ]] || fail "the copyright file's licence is '$licence'"
grep -q "<project_license>$licence</project_license>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream licence is not $licence"
squeeze() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
notice=$(sed -n '/"Label1"/,/;$/p' "$(dirname "$0")/../app/windows/about_window.cpp" | grep -o '"[^"]*"' |
         grep -vx '"Label1"' | tr -d '"\n' | squeeze)
[[ -n $notice ]] || fail "cannot read the About window's notice"
grep -o '"[^"]*"' <<< "$(sed -n '/^License:/,$p' "$root/usr/share/doc/tarvol/copyright" | sed 's/^ //' | squeeze)" |
  tr -d '"' | grep -qxF "$notice" || fail "the copyright file does not quote the About window's notice: $notice"

TARVOL_INSTALLED_ROOT=$root "$build/tests/e2e/installed_tests" --gtest_brief=1
echo "autopkgtest starts-and-closes, on the unpacked package"
TARVOL_ROOT=$root "$(dirname "$0")/../debian/tests/starts-and-closes" || fail "the autopkgtest starts-and-closes failed"
echo "package check: $(basename "$deb") passed"
