#!/usr/bin/env bash
# The notices of the folder a Windows player unzips, against what its files
# hold, found by looking at the files themselves:
# - every program and DLL has its entry in LICENSES/README.txt, and every
#   notice an entry names is whole: a component's folder with its copyright
#   file and every licence text that file names, a third-party notice of Qt
#   as Qt's attribution files give it (third-party-notices);
# - a binary that is Qt or links Qt (its export name or an import of a Qt6
#   DLL says so) is mapped to Qt, whose folder has the LGPL-3 and the GPL-3;
# - each part of Qt from elsewhere that a binary shows (a string, a
#   section), or that the Qt it was built with brings in, is mapped there;
# - libjpeg-turbo inside tarvol.exe is mapped, and the README carries every
#   credit the licences ask for.
#   notices_test.sh FOLDER SOURCE_DIR QT_PREFIX
set -uo pipefail
folder=${1:?usage: notices_test.sh FOLDER SOURCE_DIR QT_PREFIX}
source_dir=${2:?usage: notices_test.sh FOLDER SOURCE_DIR QT_PREFIX}
qt_prefix=${3:?usage: notices_test.sh FOLDER SOURCE_DIR QT_PREFIX}
index=$folder/LICENSES/README.txt
third_party=$source_dir/third-party-notices
# shellcheck source=scripts/windows/qt-mingw/features.sh
source "$source_dir/scripts/windows/qt-mingw/features.sh"
objdump=x86_64-w64-mingw32-objdump
faults=0
checked=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

[[ -s $index ]] || { echo "FAULT: no $index"; exit 1; }
[[ -s $folder/README.txt ]] || fault "no README.txt for the player"

# "binary<TAB>notice" for every notice the index names: a binary's name
# starts a line, its components follow indented, each ending with its notice
# in parentheses.
listed=$(awk '/^[^ ]/ { binary = $0; next }
              /^  / && binary != "" && match($0, /\(LICENSES\/[^)]*\)$/) { print binary "\t" substr($0, RSTART + 1, RLENGTH - 2) }' "$index")
notices_of() { awk -F'\t' -v b="$1" '$1 == b { print $2 }' <<< "$listed"; }

# whole NOTICE: the notice the index names is there and complete.
whole() {
  local notice=$1
  if [[ $notice == LICENSES/Qt/third-party/*.txt ]]; then
    cmp -s "$folder/$notice" "$third_party/$(basename "$notice")" || { fault "$notice is not Qt's attribution of it"; return 1; }
    return 0
  fi
  local copyright=$folder/$notice/copyright.txt text ok=0
  [[ -s $copyright ]] || { fault "$notice has no copyright.txt"; return 1; }
  for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sed 's/[.]*$//' | sort -u); do
    [[ -s $folder/$notice/$(basename "$text").txt ]] || { fault "$notice lacks the text of $(basename "$text")"; ok=1; }
  done
  return $ok
}

# maps BINARY NOTICE WHAT: the index maps BINARY to NOTICE (whose being
# whole is checked with every notice the index names).
maps() {
  local binary=$1 notice=$2 what=$3
  checked=$((checked + 1))
  notices_of "$binary" | grep -qxF -- "$notice" || fault "$binary holds $what, which the index does not map to $notice"
}

binaries=$(cd "$folder" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||' | LC_ALL=C sort)
[[ -n $binaries ]] || fault "no programs or DLLs in $folder"
while IFS= read -r binary; do
  [[ -n $binary ]] || continue
  [[ -n $(notices_of "$binary") ]] || { fault "$binary has no entry in the index"; continue; }
  while IFS= read -r notice; do whole "$notice" || true; done < <(notices_of "$binary")
  maps "$binary" LICENSES/MinGW-w64-runtime "MinGW-w64's start-up code"

  headers=$($objdump -p "$folder/$binary")
  if grep -qE '^Name[[:space:]].*Qt6[A-Za-z]*\.dll$' <<< "$headers" || grep -qE 'DLL Name: Qt6' <<< "$headers"; then
    maps "$binary" LICENSES/Qt "Qt"
  fi
  case $binary in
    libstdc++*.dll | libgcc_s*.dll) maps "$binary" LICENSES/GCC-runtime "the GCC runtime" ;;
  esac
  if grep -aq "stack smashing detected" "$folder/$binary"; then
    maps "$binary" LICENSES/GCC-runtime "GCC's stack protector (libssp)"
  fi

  # The parts of Qt from elsewhere.
  while IFS=$'\t' read -r id where features evidence credit name; do
    [[ $id == \#* || -z $id || $where != "$binary" ]] && continue
    case $evidence in
      string:*) grep -aqF -- "${evidence#string:}" "$folder/$binary" || continue ;;
      section:*) $objdump -h "$folder/$binary" | awk '{ print $2 }' | grep -qxF -- "${evidence#section:}" || continue ;;
      -) qt_features_hold "$qt_prefix" "$features" || continue ;;
    esac
    maps "$binary" "LICENSES/Qt/third-party/$id.txt" "$name"
    if [[ $credit != - ]] && ! tr -s ' \n' '  ' < "$folder/README.txt" | grep -qF -- "$credit"; then
      fault "the README lacks the credit of $name: $credit"
    fi
  done < "$third_party/components.tsv"
done <<< "$binaries"

# Qt's notice names the licences the LGPL adds to.
for text in LGPL-3 GPL-3; do
  [[ -s $folder/LICENSES/Qt/$text.txt ]] || fault "LICENSES/Qt has no $text.txt"
done

# libjpeg-turbo carries its copyright line into the program.
if grep -aq "The libjpeg-turbo Project" "$folder/tarvol.exe"; then
  maps tarvol.exe LICENSES/libjpeg-turbo "libjpeg-turbo"
  grep -q "based in part on the work of the Independent JPEG Group" "$folder/README.txt" ||
    fault "the README does not credit the Independent JPEG Group"
else
  fault "no libjpeg-turbo found in tarvol.exe (the About picture is decoded with it)"
fi

echo "$checked mappings checked, $faults faults"
[[ $faults -eq 0 ]]
