#!/usr/bin/env bash
# Writes what the Windows folder owes its player and the authors of the code
# it carries: README.txt, and LICENSES/ with one folder per component (its
# copyright file and every licence text that file names) and an index of
# which file of the folder holds which component.
#
#   windows-notices.sh FOLDER SOURCE_DIR QT_PREFIX QT_VERSION RUNTIME_DLL...
#
# Nothing is copied by hand: each component's notice is the copyright file
# that Debian ships with the same sources (for Qt and libjpeg-turbo, built
# here from Debian's own source packages, the file of Debian's binary
# packages of them, checked to be of the same version; for the MinGW runtime,
# the file of the package the DLL itself comes from), and the licence texts
# it names come from /usr/share/common-licenses.
set -euo pipefail
[[ $# -ge 5 ]] || { echo "usage: $0 FOLDER SOURCE_DIR QT_PREFIX QT_VERSION RUNTIME_DLL..." >&2; exit 2; }
folder=$1
source_dir=$2
qt_prefix=$3
qt_version=$4
shift 4
runtime_dlls=("$@")

fail() { echo "windows-notices: $*" >&2; exit 1; }

licences=$folder/LICENSES
rm -rf "$licences" "$folder/README.txt"
mkdir -p "$licences"

# The Debian package a file comes from.
package_of() { dpkg-query -S "$(realpath "$1")" | head -n1 | cut -d: -f1; }
# "source-package version" of an installed package.
source_of() { dpkg-query -W -f '${source:Package} ${source:Version}' "$1"; }
upstream_of() { dpkg-query -W -f '${source:Upstream-Version}' "$1" | sed 's/[+~].*//'; }

# component NAME PACKAGE: LICENSES/NAME/ with the package's copyright file
# and the licence texts it refers to.
component() {
  local name=$1 package=$2
  local copyright=/usr/share/doc/$package/copyright
  [[ -s $copyright ]] || fail "$copyright is missing: install $package"
  mkdir -p "$licences/$name"
  cp -L "$copyright" "$licences/$name/copyright.txt"
  local text
  for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sed 's/[.]*$//' | sort -u); do
    [[ -s $text ]] || fail "$copyright names $text, which is missing"
    cp -L "$text" "$licences/$name/$(basename "$text").txt"
  done
}

# Qt: the prefix was built from Debian's qt6-base; its copyright file is that
# of Debian's Qt packages.
qt_package=libqt6core6
[[ $(upstream_of $qt_package) == "$qt_version" ]] ||
  fail "Debian's $qt_package is of Qt $(upstream_of $qt_package), the Qt for MinGW is $qt_version: no notice of the same sources"
component Qt $qt_package
read -r qt_source qt_source_version <<< "$(source_of $qt_package)"

# libjpeg-turbo, linked into tarvol.exe from the Qt prefix.
jpeg_version=$(sed -n 's/^#define LIBJPEG_TURBO_VERSION  *\([0-9.]*\)$/\1/p' "$qt_prefix/include/jconfig.h")
[[ -n $jpeg_version ]] || fail "no libjpeg-turbo in $qt_prefix"
jpeg_package=libjpeg62-turbo
[[ $(upstream_of $jpeg_package) == "$jpeg_version" ]] ||
  fail "Debian's $jpeg_package is $(upstream_of $jpeg_package), the static libjpeg-turbo is $jpeg_version"
component libjpeg-turbo $jpeg_package
read -r jpeg_source jpeg_source_version <<< "$(source_of $jpeg_package)"

# The MinGW runtime DLLs, from the packages they come from: the GCC runtime
# (libstdc++, libgcc) and MinGW-w64's (libwinpthread, whose package also
# holds the start-up code linked into every program and DLL).
gcc_dlls=()
mingw_dlls=()
for dll in "${runtime_dlls[@]}"; do
  case $(basename "$dll") in
    libwinpthread*) mingw_dlls+=("$(basename "$dll")"); mingw_package=$(package_of "$dll") ;;
    *) gcc_dlls+=("$(basename "$dll")"); gcc_package=$(package_of "$dll")
       gcc_major=$(basename "$(dirname "$dll")" | sed 's/[^0-9].*//') ;;
  esac
done
[[ -n ${gcc_package:-} && -n ${mingw_package:-} ]] || fail "the runtime DLLs are not from Debian packages: ${runtime_dlls[*]}"
component GCC-runtime "$gcc_package"
component MinGW-w64-runtime "$mingw_package"
read -r gcc_source gcc_source_version <<< "$(source_of "$gcc_package")"
read -r mingw_source mingw_source_version <<< "$(source_of "$mingw_package")"

# What Qt was built with, beside its notice: the patch and the toolchain
# file, and the prefix's own recipe when it has one.
cp "$source_dir/scripts/qt-mingw/qt-mingw-no-opengl-no-wintab.patch" "$source_dir/scripts/qt-mingw/mingw.cmake" \
  "$licences/Qt/"
[[ -f $qt_prefix/RECIPE.md ]] && cp "$qt_prefix/RECIPE.md" "$licences/Qt/RECIPE.md"

# The index: each component and the files of the folder that hold it. Every
# program and DLL holds MinGW-w64's start-up code.
every_binary=$(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||' | sort)
{
  echo "Third-party code in this folder, and where its notices are."
  echo "Each folder under LICENSES holds the component's copyright file (copyright.txt)"
  echo "and the full text of every licence it names."
  echo
  echo "Qt $qt_version (LICENSES/Qt), from Debian's source package $qt_source $qt_source_version"
  printf '  %s\n' Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll
  echo "libjpeg-turbo $jpeg_version (LICENSES/libjpeg-turbo), from Debian's source package $jpeg_source $jpeg_source_version"
  echo "  tarvol.exe"
  echo "GCC runtime (LICENSES/GCC-runtime), from Debian's source package $gcc_source $gcc_source_version"
  printf '  %s\n' "${gcc_dlls[@]}"
  echo "MinGW-w64 runtime (LICENSES/MinGW-w64-runtime), from Debian's source package $mingw_source $mingw_source_version"
  sed 's/^/  /' <<< "$every_binary"
} > "$licences/README.txt"

cat > "$licences/SOURCES.txt" <<EOF
The sources of the libraries in this folder

Qt $qt_version is under the GNU Lesser General Public License, version 3
(LICENSES/Qt/LGPL-3.txt, which adds to LICENSES/Qt/GPL-3.txt). tarvol.exe uses
it only through its DLLs: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the
plugins in platforms/ and styles/ may be replaced by your own build of Qt
$qt_version, and the game runs with them.

They were built, for 64-bit Windows with MinGW-w64, from Debian's source
package $qt_source version $qt_source_version, unchanged but for
LICENSES/Qt/qt-mingw-no-opengl-no-wintab.patch, with the toolchain file
LICENSES/Qt/mingw.cmake$( [[ -f $licences/Qt/RECIPE.md ]] && echo " and the commands in LICENSES/Qt/RECIPE.md").
On a Debian system, "apt-get source $qt_source=$qt_source_version" fetches
exactly these sources.

libstdc++-6.dll and libgcc_s_seh-1.dll are GCC's runtime, under the GNU
General Public License, version 3, with the GCC Runtime Library Exception
(LICENSES/GCC-runtime/copyright.txt), from Debian's source package
$gcc_source version $gcc_source_version ("apt-get source $gcc_source=$gcc_source_version"),
which builds GCC $gcc_major from the sources in Debian's package gcc-$gcc_major-source.

For three years from the day this folder was given to you, the Tarvol
developers give anyone who asks the complete sources of these libraries as
named above, on a medium customarily used for software interchange, for no
more than the cost of making the copy. Ask at tarvol@example.org.
EOF

# The player's README, with the game's own notice as the About window shows it.
notice=$(sed -n '/"Label1"/,/;$/p' "$source_dir/app/windows/about_window.cpp" | grep -o '"[^"]*"' |
         grep -vx '"Label1"' | tr -d '"\n' | tr -s ' ')
[[ -n $notice ]] || fail "cannot read the About window's notice"
{
  cat <<EOF
Tarvol $(sed -n 's/^ *VALUE "FileVersion", "\(.*\)"$/\1/p' "$source_dir/assets/tarvol.rc")

A game of naval battle: you against the computer. Each side hides ten one-cell
ships on a 10 x 10 field, and no two ships of a fleet touch, not even at a
corner.

Running it
  Tarvol runs on 64-bit Windows 10 and Windows 11. Unzip the folder anywhere
  and start tarvol.exe; it needs nothing else, writes no files and changes no
  settings. To remove it, delete the folder.

Playing
  Game > New, then click ten cells of the left field ("People") to place your
  fleet. Then fire at the right field ("Computer"). A hit earns another shot;
  a miss passes the turn. Game > New sets the score back to 0 : 0, Game > Exit
  quits, Reference shows who made the game.

The game's own notice
  $(sed -n 's/^ *VALUE "LegalCopyright", "\(.*\)"$/\1/p' "$source_dir/assets/tarvol.rc").
  $notice
  (This program is protected by copyright law. Copying or distributing it
  without the permission of its developers is not allowed.)

Third-party code
  The game uses Qt $qt_version, libjpeg-turbo $jpeg_version and the GCC and MinGW-w64
  runtimes, each under its own licence: LICENSES/README.txt lists which file
  holds which, LICENSES/SOURCES.txt tells where the sources of the libraries
  are, and each folder in LICENSES holds a component's copyright and licences.

  This software is based in part on the work of the Independent JPEG Group.
EOF
} > "$folder/README.txt"
