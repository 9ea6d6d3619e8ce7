#!/usr/bin/env bash
# Builds the Windows zip twice and compares the two bit for bit: tarvol.exe,
# the DLLs and every other file of the folder, and the zip itself. Each
# build starts from its own copy of the tracked files (as a clone has them),
# in folders of other names and depths, the second under the other umask
# (0002 or 0022), another time zone and another locale: what a second
# builder's machine differs in. The second links against a copy of the Qt
# for MinGW in a folder whose path sorts on the other side of /usr (under
# /tmp when the prefix's path sorts after /usr, under /var/tmp when before),
# as the MinGW system libraries lie under /usr and the linker orders a
# program's imports by the paths of their libraries. Only the program and
# its zip are built (no tests); the tool that draws the icon comes from a
# small native build of each copy's own.
#   usage: scripts/windows/reproducible-check.sh WORK_DIR QT_MINGW_PREFIX
set -euo pipefail
work=$(mkdir -p "${1:?usage: $0 WORK_DIR QT_MINGW_PREFIX}" && cd "$1" && pwd)
prefix=$(cd "${2:?usage: $0 WORK_DIR QT_MINGW_PREFIX}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
jobs=${JOBS:-2}
# Both builds carry the time of the commit they are built from.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

first_umask=$(umask)
[[ $first_umask == 0002 ]] && other_umask=0022 || other_umask=0002
[[ ${TZ-} == Pacific/Kiritimati ]] && other_tz=Pacific/Honolulu || other_tz=Pacific/Kiritimati
[[ $(locale charmap 2> /dev/null) == UTF-8 ]] && other_locale=POSIX || other_locale=C.UTF-8

# The second prefix: the first copied to the other side of /usr, in byte
# order as the linker compares paths. Qt's CMake files find the prefix from
# where they lie.
if [[ $(printf '%s\n' /usr "$prefix" | LC_ALL=C sort | head -n 1) == /usr ]]; then other_side=/tmp; else other_side=/var/tmp; fi
other_prefix_dir=$(mktemp -d "$other_side/tarvol-qt-mingw.XXXXXX")
trap 'rm -rf "$other_prefix_dir"' EXIT
other_prefix=$other_prefix_dir/$(basename "$prefix")
cp -a "$prefix" "$other_prefix"

# build SOURCE BUILD PREFIX: a copy of the tracked files in SOURCE, built into
# BUILD against the Qt for MinGW in PREFIX.
build() {
  local source=$1 out=$2 prefix=$3
  rm -rf "$source" "$out"
  mkdir -p "$source" "$out"
  (cd "$top" && git ls-files -z | while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
     tar --null -T - --mode=a=rwX --owner=0 --group=0 -cf -) | tar -x --no-same-permissions -C "$source"
  cmake -S "$source" -B "$out/host" -DTARVOL_APP=OFF -DTARVOL_TESTS=OFF > /dev/null
  cmake --build "$out/host" -j "$jobs" --target icon_ico > /dev/null
  cmake -S "$source" -B "$out/windows" -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DTARVOL_TESTS=OFF \
    -DTARVOL_HOST_BUILD="$out/host" > /dev/null
  cmake --build "$out/windows" -j "$jobs" --target tarvol_zip > /dev/null
}

echo "reproducible check (Windows): first build umask $first_umask, TZ=${TZ-}, LC_ALL=${LC_ALL-} in $work/a, Qt in $prefix"
build "$work/a/tarvol" "$work/a/build" "$prefix"
echo "reproducible check (Windows): second build umask $other_umask, TZ=$other_tz, LC_ALL=$other_locale in $work/elsewhere/b, Qt in $other_prefix"
( umask "$other_umask"
  export TZ=$other_tz LC_ALL=$other_locale
  build "$work/elsewhere/b/a-second-clone" "$work/elsewhere/b/out" "$other_prefix" )

first=$work/a/build/windows
second=$work/elsewhere/b/out/windows
status=0
zip=$(cd "$first" && ls Tarvol-*-windows-x64.zip)
if cmp -s "$first/$zip" "$second/$zip"; then
  echo "reproducible check (Windows): $zip is the same in both builds"
else
  echo "reproducible check (Windows): $zip differs between the builds"
  status=1
fi
# Each file of the folder, so that a difference names its file.
files=0
while IFS= read -r file; do
  files=$((files + 1))
  if ! cmp -s "$first/Tarvol/$file" "$second/Tarvol/$file"; then
    echo "  $file differs: $(cmp -l "$first/Tarvol/$file" "$second/Tarvol/$file" 2> /dev/null | wc -l) bytes, the first at offset $(cmp "$first/Tarvol/$file" "$second/Tarvol/$file" 2> /dev/null | awk '{ print $5 }' | tr -d ,)"
    status=1
  fi
done < <(cd "$first/Tarvol" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if ! diff <(cd "$first/Tarvol" && find . | LC_ALL=C sort) <(cd "$second/Tarvol" && find . | LC_ALL=C sort) > /dev/null; then
  echo "  the two folders hold other files"
  status=1
fi
echo "reproducible check (Windows): $files files of the folder compared"
[[ $status -eq 0 ]] && rm -rf "$work"
exit $status
