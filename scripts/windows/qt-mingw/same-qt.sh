#!/usr/bin/env bash
# Whether a Qt for MinGW can be built against on this machine: the Windows
# build runs the host's own Qt tools (moc, rcc, uic, from QT_HOST_PATH=/usr)
# on the prefix's headers and libraries, and Qt's build takes them only of
# its own version. Silent, with status 0, when the two are of one version;
# otherwise says which two and what to do, with status 1 (2 when it cannot
# tell).
#   usage: scripts/windows/qt-mingw/same-qt.sh QT_MINGW_PREFIX
# The host's tools are those of the host Qt that qtpaths6 (on PATH) names.
set -euo pipefail
prefix=${1:?usage: $0 QT_MINGW_PREFIX}

fail() { echo "$*" >&2; exit 2; }
command -v qtpaths6 > /dev/null || fail "No host Qt tools: qtpaths6 is not on PATH (install qt6-base-dev-tools, or run make deps)"
moc=$(qtpaths6 --query QT_HOST_LIBEXECS)/moc
[[ -x $moc ]] || fail "No host moc: $moc is missing (install qt6-base-dev-tools, or run make deps)"
host=$("$moc" -v 2>&1 | sed -n 's/^moc \([0-9][0-9.]*\)$/\1/p' || true)
[[ -n $host ]] || fail "The host's moc ($moc) does not say its version"

# The version Qt's CMake package of the prefix declares, as find_package reads it.
mingw=$(sed -n 's/^set(PACKAGE_VERSION "\([0-9][0-9.]*\)")$/\1/p' "$prefix"/lib/cmake/Qt6/Qt6ConfigVersion*.cmake 2> /dev/null | head -n 1 || true)
[[ -n $mingw ]] || fail "No Qt in QT_MINGW_PREFIX=$prefix: it has no lib/cmake/Qt6/Qt6ConfigVersion.cmake with a version"

[[ $host == "$mingw" ]] && exit 0
cat >&2 << EOF
The host's Qt tools are Qt $host ($moc), but the Qt for MinGW in
$prefix is Qt $mingw: the Windows build runs the host's moc, rcc and uic
on that Qt, which takes them only of its own version. Run \`make qt-mingw\`:
it builds a Qt for MinGW from this host's own qt6-base $host sources into
build-qt-mingw/qt6-mingw (about an hour on 2 cores); then
\`make windows QT_MINGW_PREFIX=build-qt-mingw/qt6-mingw\`.
EOF
exit 1
