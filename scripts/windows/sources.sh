#!/usr/bin/env bash
# The corresponding sources of the copyleft code in the Windows zip, to be
# published beside it in the same place: the Debian source packages, of the
# exact versions LICENSES/SOURCES.txt names, of Qt and libjpeg-turbo (the
# versions the Qt for MinGW records) and of the GCC and MinGW-w64 runtimes
# (those of the installed cross compiler, and the GCC sources it was built
# from), with the patch and toolchain file Qt was built with, in one tar
# whose members carry fixed owners and times.
#   windows-sources.sh WINDOWS_BUILD QT_MINGW_PREFIX
set -euo pipefail
build=$(cd "${1:?usage: $0 WINDOWS_BUILD QT_MINGW_PREFIX}" && pwd)
prefix=$(cd "${2:?usage: $0 WINDOWS_BUILD QT_MINGW_PREFIX}" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=scripts/windows/qt-mingw/features.sh
source "$top/scripts/windows/qt-mingw/features.sh"
fail() { echo "windows-sources: $*" >&2; exit 1; }

sources=$build/Tarvol/LICENSES/SOURCES.txt
[[ -f $sources ]] || fail "no $sources: make windows first"
tar_name=$(grep -o 'Tarvol-[0-9.]*-windows-x64-sources\.tar' "$sources" | head -n1)
qt=$(qt_built_from "$prefix" qt6-base)
jpeg=$(qt_built_from "$prefix" libjpeg-turbo)
[[ -n $qt && -n $jpeg ]] || fail "$prefix records no source versions"
runtime=gcc-mingw-w64-x86-64-posix-runtime
gcc_mingw=$(dpkg-query -W -f '${source:Package}=${source:Version}' "$runtime")
gcc=$(dpkg-query -W -f '${Built-Using}' "$runtime" | grep -o 'gcc-[0-9]* (= [^)]*)' | head -n1 | sed 's/ (= /=/; s/)$//')
mingw=$(dpkg-query -W -f '${source:Package}=${source:Version}' mingw-w64-x86-64-dev)
jpeg_epoch=$(dpkg-query -W -f '${source:Version}' libjpeg62-turbo)
packages=("qt6-base=$qt" "libjpeg-turbo=${jpeg_epoch%%:*}:$jpeg" "$gcc_mingw" "$gcc" "$mingw")
[[ $jpeg_epoch == *:* ]] || packages[1]="libjpeg-turbo=$jpeg"
# Each must be a version SOURCES.txt names.
for package in "${packages[@]}"; do
  version=${package#*=}
  grep -qF -- "${version#*:}" "$sources" || fail "SOURCES.txt does not name ${package%%=*} ${version}"
done

work=$build/sources
rm -rf "$work"
mkdir -p "$work/${tar_name%.tar}"
"$top/scripts/windows/qt-mingw/apt-source.sh" "$work/apt" "$work/${tar_name%.tar}" --download-only "${packages[@]}"
cp "$top/scripts/windows/qt-mingw/qt-mingw-no-opengl-no-wintab.patch" "$top/scripts/windows/qt-mingw/mingw.cmake" \
  "$sources" "$work/${tar_name%.tar}/"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$top" log -1 --format=%ct)}
(cd "$work" && find "${tar_name%.tar}" -type f | LC_ALL=C sort |
   tar --no-recursion --owner=0 --group=0 --numeric-owner --mode=a=rX,u+w --mtime="@$epoch" -T - -cf "$build/$tar_name")
rm -rf "$work"
echo "$build/$tar_name"
