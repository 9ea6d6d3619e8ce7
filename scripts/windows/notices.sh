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

# shows BINARY EVIDENCE: BINARY holds what EVIDENCE names ("string:TEXT",
# "section:NAME"; "-" asks nothing of it).
shows() {
  local binary=$1 evidence=$2
  case $evidence in
    -) return 0 ;;
    string:*) grep -aqF -- "${evidence#string:}" "$binary" ;;
    section:*) x86_64-w64-mingw32-objdump -h "$binary" | awk '{ print $2 }' | grep -qxF -- "${evidence#section:}" ;;
    *) fail "unknown evidence $evidence" ;;
  esac
}

# Qt and libjpeg-turbo: the prefix names the Debian source packages it was
# built from; the notices are those Debian ships with the same sources,
# which must be exactly those (the Debian revision too: another one may
# carry other patches).
# shellcheck source=scripts/windows/qt-mingw/features.sh
source "$source_dir/scripts/windows/qt-mingw/features.sh"
qt_built=$(qt_built_from "$qt_prefix" qt6-base)
[[ -n $qt_built ]] || fail "$qt_prefix records no qt6-base version (no BUILT-FROM.txt or RECIPE.md): rebuild it with make qt-mingw"
[[ ${qt_built%%+*} == "$qt_version" ]] || fail "$qt_prefix says qt6-base $qt_built, but its Qt is $qt_version"
qt_package=$(qt_core_package) || fail "no QtCore library of the host installed (libqt6core6t64 or libqt6core6)"
read -r qt_source qt_source_version <<< "$(source_of $qt_package)"
[[ ${qt_source_version#*:} == "$qt_built" ]] ||
  fail "Debian's $qt_package is of $qt_source $qt_source_version, the Qt for MinGW of qt6-base $qt_built: no notice of the same sources"
component Qt $qt_package

third_party=$source_dir/third-party-notices
table=$third_party/components.tsv
[[ $(sed -n '1s/^# from //p' "$table") == "qt6-base $qt_built" ]] ||
  fail "$table is from $(sed -n '1s/^# from //p' "$table"), the Qt for MinGW from qt6-base $qt_built: run scripts/windows/qt-mingw/attributions.py"

jpeg_version=$(sed -n 's/^#define LIBJPEG_TURBO_VERSION  *\([0-9.]*\)$/\1/p' "$qt_prefix/include/jconfig.h")
[[ -n $jpeg_version ]] || fail "no libjpeg-turbo in $qt_prefix"
jpeg_built=$(qt_built_from "$qt_prefix" libjpeg-turbo)
[[ ${jpeg_built%%-*} == "$jpeg_version" ]] || fail "$qt_prefix says libjpeg-turbo ${jpeg_built:-(none)}, its libjpeg is $jpeg_version"
jpeg_package=libjpeg62-turbo
read -r jpeg_source jpeg_source_version <<< "$(source_of $jpeg_package)"
[[ ${jpeg_source_version#*:} == "$jpeg_built" ]] ||
  fail "Debian's $jpeg_package is of $jpeg_source $jpeg_source_version, the static libjpeg-turbo of $jpeg_built"
component libjpeg-turbo $jpeg_package

# The MinGW runtime DLLs, from the packages they come from: the GCC runtime
# (libstdc++, libgcc; and libssp, linked into the binaries for their stack
# guard) and MinGW-w64's (libwinpthread, whose package also holds the
# start-up code linked into every program and DLL).
gcc_dlls=()
mingw_dlls=()
for dll in "${runtime_dlls[@]}"; do
  case $(basename "$dll") in
    libwinpthread*) mingw_dlls+=("$(basename "$dll")"); mingw_package=$(package_of "$dll") ;;
    *) gcc_dlls+=("$(basename "$dll")"); gcc_package=$(package_of "$dll") ;;
  esac
done
[[ -n ${gcc_package:-} && -n ${mingw_package:-} ]] || fail "the runtime DLLs are not from Debian packages: ${runtime_dlls[*]}"
component GCC-runtime "$gcc_package"
component MinGW-w64-runtime "$mingw_package"
read -r gcc_source gcc_source_version <<< "$(source_of "$gcc_package")"
read -r mingw_source mingw_source_version <<< "$(source_of "$mingw_package")"
# gcc-mingw-w64 builds GCC from the sources of Debian's GCC, which it names.
gcc_built_using=$(dpkg-query -W -f '${Built-Using}' "$gcc_package" | grep -o 'gcc-[0-9]* (= [^)]*)' | head -n1)
[[ -n $gcc_built_using ]] || fail "$gcc_package does not say which GCC sources it was built from"

# What Qt was built with, beside its notice: the patch and the toolchain
# file, and the prefix's own record or recipe.
cp "$source_dir/scripts/windows/qt-mingw/qt-mingw-no-opengl-no-wintab.patch" "$source_dir/scripts/windows/qt-mingw/mingw.cmake" \
  "$licences/Qt/"
for record in BUILT-FROM.txt RECIPE.md; do
  if [[ -f $qt_prefix/$record ]]; then cp "$qt_prefix/$record" "$licences/Qt/$record"; fi
done

# The third-party code inside each binary: the components of Qt's own
# attribution files that the prefix's features bring in and whose traces
# the binary shows.
declare -A inside=()
credits=()
mkdir -p "$licences/Qt/third-party"
while IFS=$'\t' read -r id binary features evidence credit name; do
  [[ $id == \#* || -z $id ]] && continue
  [[ -f $folder/$binary ]] || continue
  qt_features_hold "$qt_prefix" "$features" || continue
  shows "$folder/$binary" "$evidence" || continue
  cp "$third_party/$id.txt" "$licences/Qt/third-party/$id.txt"
  inside[$binary]+="  $name (LICENSES/Qt/third-party/$id.txt)"$'\n'
  # One credit once, though two components ask for it.
  [[ $credit != - && " ${credits[*]} " != *" $credit "* ]] && credits+=("$credit")
done < "$table"

grep -aq "The libjpeg-turbo Project" "$folder/tarvol.exe" || fail "no libjpeg-turbo found in tarvol.exe"
# GCC's stack protector, linked statically into each binary built with it.
holds_ssp() { grep -aq "stack smashing detected" "$folder/$1"; }
ssp_held=

# The index: for each program and DLL, the code it holds and where the
# notice of each is. Every program and DLL holds MinGW-w64's start-up code.
{
  echo "Which code each program and DLL of this folder holds, and where its notice is."
  echo "A folder under LICENSES holds a component's copyright file (copyright.txt) and"
  echo "the full text of every licence it names; a file under LICENSES/Qt/third-party"
  echo "holds the copyright and licence of one part of Qt that comes from elsewhere."
  while IFS= read -r binary; do
    echo
    echo "$binary"
    case $binary in
      tarvol.exe)
        echo "  Tarvol (see README.txt)"
        echo "  Qt $qt_version, used through Qt's DLLs (LICENSES/Qt)"
        echo "  libjpeg-turbo $jpeg_version (LICENSES/libjpeg-turbo)" ;;
      Qt6*.dll | platforms/*.dll | styles/*.dll)
        echo "  Qt $qt_version (LICENSES/Qt)" ;;
      libwinpthread*)
        echo "  MinGW-w64 runtime: POSIX threads (LICENSES/MinGW-w64-runtime)" ;;
      *) echo "  GCC runtime (LICENSES/GCC-runtime)" ;;
    esac
    if holds_ssp "$binary"; then
      echo "  GCC runtime: the stack protector, libssp (LICENSES/GCC-runtime)"
      ssp_held=yes
    fi
    printf '%s' "${inside[$binary]:-}"
    echo "  MinGW-w64 runtime: start-up code (LICENSES/MinGW-w64-runtime)"
  done < <(cd "$folder" && find . -name '*.exe' -o -name '*.dll' | sed 's|^\./||' | LC_ALL=C sort)
  echo
  echo "Where the sources are: LICENSES/SOURCES.txt."
} > "$licences/README.txt"

sources_tar=$(basename "$folder")-$(sed -n 's/^ *VALUE "FileVersion", "\([0-9]*\.[0-9]*\).*"$/\1/p' "$source_dir/assets/tarvol.rc")-windows-x64-sources.tar
qt_how="the toolchain file LICENSES/Qt/mingw.cmake"
if [[ -f $licences/Qt/BUILT-FROM.txt ]]; then
  qt_how+="; LICENSES/Qt/BUILT-FROM.txt records the configure line and the toolchain"
elif [[ -f $licences/Qt/RECIPE.md ]]; then
  qt_how+=" and the commands in LICENSES/Qt/RECIPE.md"
fi
# The MIME database, where the prefix embeds it, is under the GPL: its
# source is named too.
mime_sentence=
if [[ -f $licences/Qt/third-party/mimetype-database.txt ]]; then
  mime_sentence="Qt6Core.dll embeds the freedesktop.org MIME database, under the GNU General
Public License, version 2 or later (LICENSES/Qt/third-party/mimetype-database.txt);
its source is src/corelib/mimetypes/mime/packages/freedesktop.org.xml in the
same source package."
fi
cat > "$licences/SOURCES.txt" <<EOF
The sources of the libraries in this folder

Qt $qt_version is under the GNU Lesser General Public License, version 3
(LICENSES/Qt/LGPL-3.txt, which adds to LICENSES/Qt/GPL-3.txt). tarvol.exe uses
it through its DLLs: Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in
platforms/ and styles/ may be replaced by your own build of Qt $qt_version, and the
game runs with them.

They were built for 64-bit Windows with MinGW-w64 from Debian's source package
$qt_source version $qt_built, with Debian's patches applied and
LICENSES/Qt/qt-mingw-no-opengl-no-wintab.patch on top, with $qt_how.
$mime_sentence
libjpeg-turbo $jpeg_version, linked into tarvol.exe, is from Debian's source
package $jpeg_source version $jpeg_built.

libstdc++-6.dll and libgcc_s_seh-1.dll$([[ -n $ssp_held ]] && echo ", and the stack protector linked into
each program or DLL that LICENSES/README.txt says holds it,") are GCC's
runtime, under the GNU General Public License, version 3, with the GCC Runtime
Library Exception (LICENSES/GCC-runtime/copyright.txt), from Debian's source
package $gcc_source version $gcc_source_version, which builds them from the
sources of Debian's $gcc_built_using.
libwinpthread-1.dll and the start-up code are MinGW-w64's, from Debian's source
package $mingw_source version $mingw_source_version.

The complete sources of all of these, of exactly these versions, are in
$sources_tar, published beside this zip, in the same place and
in the same way, for as long as the zip is. On a Debian system, "apt-get source"
with the package names and versions above fetches the same files.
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

  The program is not signed. When it comes from a download, Windows may say
  that it protected your PC or that the publisher is unknown: choose "More
  info", then "Run anyway", or open the zip's Properties and tick "Unblock"
  before you unzip it.

Playing
  Game > New, then click ten cells of the left field ("People") to place your
  fleet. Then fire at the right field ("Computer"). A hit earns another shot;
  a miss passes the turn. Game > New sets the score back to 0 : 0, Game > Exit
  quits, Reference shows who made the game.

  The keyboard plays too: Tab goes between the fields, the arrows, Home, End,
  Page Up and Page Down move a framed cell, Space or Enter clicks it, and F10
  or Alt opens the menu. Screen readers read the fields as tables of cells.

The game's own notice
  $(sed -n 's/^ *VALUE "LegalCopyright", "\(.*\)"$/\1/p' "$source_dir/assets/tarvol.rc").
  $notice
  (The game, tarvol.exe, is protected by copyright law. Copying or
  distributing it without the permission of its developers is not allowed.
  This covers the game only: the libraries beside it in this folder are
  under their own licences, below, which allow you to copy them.)

Third-party code
  The game uses Qt $qt_version, libjpeg-turbo $jpeg_version and the GCC and MinGW-w64
  runtimes, each under its own licence: LICENSES/README.txt lists which file
  holds which code, LICENSES/SOURCES.txt tells where the sources of the
  libraries are, and each folder in LICENSES holds a component's copyright and
  licences. The window Reference shows Qt's notice too: its link tells more.

$(printf '  %s\n' "${credits[@]}" "This software is based in part on the work of the Independent JPEG Group." | fold -s -w 78 | sed "s/ *$//" | sed 's/^\([^ ]\)/  \1/')
EOF
} > "$folder/README.txt"
