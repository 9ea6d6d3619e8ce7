#!/usr/bin/env bash
# Checks the Debian package in BUILD_DIR as Debian would and as a player
# would meet it: lintian with no error or warning, the files where Debian's
# policy for games puts them, the manual page, the desktop and AppStream data,
# one licence in the copyright file, the AppStream data and the About window,
# and then the unpacked program started through its desktop entry in Xvfb.
#   usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
debs=("$build"/tarvol_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one package in $build, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
fail() { echo "package check: $*"; exit 1; }

echo "lintian $(basename "$deb")"
lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)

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
[[ ! -e $root/usr/bin ]] || fail "a game belongs in /usr/games, not /usr/bin"
file -b "$root/usr/games/tarvol" | grep -q ', stripped' || fail "/usr/games/tarvol is not stripped"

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
licence=$(sed -n 's/^License: //p' "$root/usr/share/doc/tarvol/copyright")
[[ $licence == LicenseRef-* ]] || fail "the copyright file's licence is '$licence'"
grep -q "<project_license>$licence</project_license>" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the AppStream licence is not $licence"
squeeze() { tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'; }
notice=$(sed -n '/"Label1"/,/;$/p' "$(dirname "$0")/../app/about_window.cpp" | grep -o '"[^"]*"' |
         grep -vx '"Label1"' | tr -d '"\n' | squeeze)
[[ -n $notice ]] || fail "cannot read the About window's notice"
grep -o '"[^"]*"' <<< "$(sed -n '/^License:/,$p' "$root/usr/share/doc/tarvol/copyright" | sed 's/^ //' | squeeze)" |
  tr -d '"' | grep -qxF "$notice" || fail "the copyright file does not quote the About window's notice: $notice"

TARVOL_INSTALLED_ROOT=$root "$build/tests/e2e/installed_tests" --gtest_brief=1
echo "package check: $(basename "$deb") passed"
