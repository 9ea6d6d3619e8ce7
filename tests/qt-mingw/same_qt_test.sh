#!/usr/bin/env bash
# The check that a Qt for MinGW is of the host's Qt version, against a host
# whose tools are made to say another version (a stub qtpaths6 and moc on
# PATH) and small prefixes that declare a version as Qt's CMake package
# does. First the check itself, then the Makefile's Windows targets: with
# the versions apart each stops at once, before anything is built, saying
# both versions and what to do; `make test`'s way (QT_MINGW_MISMATCH=skip)
# says it skips the Windows tests and succeeds.
#   same_qt_test.sh PROJECT_ROOT
set -uo pipefail
root=${1:?usage: same_qt_test.sh PROJECT_ROOT}
check=$root/scripts/windows/qt-mingw/same-qt.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Nothing of a calling make's jobs, flags or variables reaches the makes
# below: `make test` hands QT_MINGW_MISMATCH=skip down to the package build,
# whose tests include this one.
unset MAKEFLAGS MFLAGS MAKELEVEL QT_MINGW_MISMATCH
faults=0
fault() { echo "FAIL: $*" >&2; faults=$((faults + 1)); }

# host VERSION: a directory for PATH whose qtpaths6 and moc are of VERSION
# ("none": a qtpaths6 whose libexec folder holds no moc).
host() {
  local dir=$work/host-$1
  mkdir -p "$dir/libexec"
  printf '#!/bin/sh\n[ "$*" = "--query QT_HOST_LIBEXECS" ] && echo %s\n' "$dir/libexec" > "$dir/qtpaths6"
  [[ $1 == none ]] || printf '#!/bin/sh\n[ "$1" = -v ] && echo "moc %s"\n' "$1" > "$dir/libexec/moc"
  chmod +x "$dir/qtpaths6" "$dir"/libexec/* 2> /dev/null
  echo "$dir"
}
# prefix VERSION: a Qt for MinGW that declares VERSION ("none": no Qt).
prefix() {
  local dir=$work/prefix-$1
  mkdir -p "$dir/lib/cmake/Qt6"
  touch "$dir/mingw.cmake"
  [[ $1 == none ]] || printf 'set(PACKAGE_VERSION "%s")\n' "$1" > "$dir/lib/cmake/Qt6/Qt6ConfigVersionImpl.cmake"
  echo "$dir"
}

# The check: host, prefix, expected status, words the message must hold.
while IFS='|' read -r host_version prefix_version expected words; do
  dir=$(prefix "$prefix_version")
  output=$(PATH=$(host "$host_version"):$PATH "$check" "$dir" 2>&1)
  status=$?
  name="host $host_version, prefix $prefix_version"
  [[ $status -eq $expected ]] || fault "$name: status $status, not $expected ($output)"
  if [[ -z $words ]]; then
    [[ -z $output ]] || fault "$name: said \"$output\" where the versions agree"
  fi
  for word in $words; do
    [[ $output == *"${word//_/ }"* ]] || fault "$name: the message lacks \"${word//_/ }\": $output"
  done
done << 'EOF'
6.4.2|6.4.2|0|
6.8.2|6.4.2|1|Qt_6.8.2 Qt_6.4.2 make_qt-mingw qt6-base_6.8.2 prefix-6.4.2
6.4.2|6.8.2|1|Qt_6.4.2 Qt_6.8.2 make_qt-mingw
6.4.3|6.4.2|1|Qt_6.4.3 Qt_6.4.2
none|6.4.2|2|No_host_moc qt6-base-dev-tools
6.4.2|none|2|No_Qt_in prefix-none
EOF

# The Makefile's targets on a host of 6.8.2 and a prefix of 6.4.2: target,
# make's arguments, expected status, what it must say. Nothing may be built,
# neither the native build nor the Windows one ("-o build" only where the
# target would otherwise build the native one before it skips).
stub=$(host 6.8.2)
old=$(prefix 6.4.2)
while IFS='|' read -r target arguments expected words; do
  out=$work/make-$target-${expected}
  mkdir -p "$out"
  # shellcheck disable=SC2086 # the arguments are words
  output=$(PATH=$stub:$PATH make -C "$root" --no-print-directory -o deps QT_MINGW_MISMATCH=stop $arguments "$target" \
             QT_MINGW_PREFIX="$old" BUILD="$out/build" WINDOWS_BUILD="$out/build-windows" 2>&1)
  status=$?
  name="make $arguments $target"
  if [[ $expected -eq 0 ]]; then
    [[ $status -eq 0 ]] || fault "$name: status $status, not 0 ($output)"
  else
    [[ $status -ne 0 ]] || fault "$name: succeeded ($output)"
  fi
  for word in Qt_6.8.2 Qt_6.4.2 make_qt-mingw $words; do
    [[ $output == *"${word//_/ }"* ]] || fault "$name: lacks \"${word//_/ }\": $output"
  done
  [[ ! -e $out/build && ! -e $out/build-windows ]] || fault "$name: built something before it stopped"
done << 'EOF'
windows||1|
test-windows||1|
figures||1|
reproducible-check||1|
test-windows|-o build QT_MINGW_MISMATCH=skip|0|Skipping_the_Windows_tests
EOF
# The reproducible check on its own stops before its second build too.
mkdir -p "$work/repro"
output=$(PATH=$stub:$PATH "$root/scripts/package/reproducible-check.sh" "$work/repro" "$old" 2>&1) &&
  fault "reproducible-check.sh went on with the versions apart ($output)"
[[ $output == *"Qt 6.8.2"*"Qt 6.4.2"* ]] || fault "reproducible-check.sh did not say why it stopped: $output"
[[ ! -e $work/repro/repro ]] || fault "reproducible-check.sh built before it stopped"

((faults == 0)) && echo "the Qt for MinGW's version is checked against the host's tools, and the Windows targets stop or skip"
exit $((faults > 0))
