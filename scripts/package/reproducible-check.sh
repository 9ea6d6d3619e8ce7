#!/usr/bin/env bash
# Builds the Debian package a second time and compares it bit for bit with
# the one in BUILD_DIR (make package). The second build starts from another
# copy of the tracked files, in a folder of another name and depth, under the
# other umask (0002 or 0022), another time zone and another locale: what a
# second builder's machine differs in. On a difference it says what differs:
# diffoscope's report where diffoscope is installed, otherwise the differing
# members of the packages and the differing files in them.
# Given a Qt for MinGW, it then builds the Windows zip twice in the same
# way and compares it (scripts/windows/reproducible-check.sh). A Qt for
# MinGW that is not of the host's Qt version stops it before anything is
# built, or with QT_MINGW_MISMATCH=skip leaves the Windows zip out.
#   usage: scripts/package/reproducible-check.sh BUILD_DIR [QT_MINGW_PREFIX]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
second=$build/repro
qt_mingw=${2-}
if [[ -n $qt_mingw && -f $qt_mingw/mingw.cmake ]]; then
  same=0
  "$top/scripts/windows/qt-mingw/same-qt.sh" "$qt_mingw" || same=$?
  if [[ $same -eq 1 && ${QT_MINGW_MISMATCH-} == skip ]]; then
    echo "reproducible check: the Qt for MinGW is not of the host's Qt version (above), the Windows zip is not built"
    qt_mingw=
  elif [[ $same -ne 0 ]]; then
    exit "$same"
  fi
fi

first_umask=$(umask)
[[ $first_umask == 0002 ]] && other_umask=0022 || other_umask=0002
# UTC+14 and UTC-10: the two ends of the clock.
[[ ${TZ-} == Pacific/Kiritimati ]] && other_tz=Pacific/Honolulu || other_tz=Pacific/Kiritimati
[[ $(locale charmap 2> /dev/null) == UTF-8 ]] && other_locale=POSIX || other_locale=C.UTF-8

echo "reproducible check: first build umask $first_umask, TZ=${TZ-}, LC_ALL=${LC_ALL-} in $build/deb"
echo "reproducible check: second build umask $other_umask, TZ=$other_tz, LC_ALL=$other_locale in $second/elsewhere"
rm -rf "$second"
( umask "$other_umask"
  TZ=$other_tz LC_ALL=$other_locale "$top/scripts/package/build.sh" "$second/out" "$second/elsewhere/a-second-clone" )

# What differs between two .debs, without diffoscope: the ar members, then in
# each tar member the listing (modes, owners, times, sizes) and the contents.
members() {
  local a=$1 b=$2 work
  work=$(mktemp -d)
  for side in a b; do
    mkdir -p "$work/$side"
    (cd "$work/$side" && ar x "$([[ $side == a ]] && echo "$a" || echo "$b")")
  done
  for member in $(ar t "$a"); do
    cmp -s "$work/a/$member" "$work/b/$member" && continue
    echo "  member $member differs"
    [[ $member == *.tar* ]] || continue
    for side in a b; do
      mkdir -p "$work/$side.$member.d"
      tar -xf "$work/$side/$member" -C "$work/$side.$member.d"
      tar -tvf "$work/$side/$member" --full-time > "$work/$side.$member.list"
    done
    diff "$work/a.$member.list" "$work/b.$member.list" | sed 's/^/    /' || true
    diff -rq --no-dereference "$work/a.$member.d" "$work/b.$member.d" | sed "s:$work/[ab].$member.d/::g; s/^/    /" || true
  done
  rm -rf "$work"
}

status=0
for deb in "$build"/tarvol_*.deb "$build"/tarvol-dbgsym_*.deb; do
  name=$(basename "$deb")
  other=$second/out/$name
  if [[ ! -f $other ]]; then
    echo "reproducible check: the second build made no $name"
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "reproducible check: $name is the same in both builds"
  else
    echo "reproducible check: $name differs between the builds"
    status=1
    if command -v diffoscope > /dev/null; then
      diffoscope --text - "$deb" "$other" | head -n 400 || true
    else
      members "$deb" "$other"
    fi
  fi
done

if [[ -n $qt_mingw && -f $qt_mingw/mingw.cmake ]]; then
  "$top/scripts/windows/reproducible-check.sh" "$build/repro-windows" "$qt_mingw" || status=1
elif [[ -z ${2-} || ! -f $2/mingw.cmake ]]; then
  echo "reproducible check: no Qt for MinGW given, the Windows zip is not built"
fi
exit $status
