#!/usr/bin/env bash
# The notices of the folder a Windows player unzips: every program and DLL
# in it, and the libjpeg-turbo linked into tarvol.exe, found by looking at
# the folder itself, must each be listed in LICENSES/README.txt under a
# component whose folder holds its copyright file and every licence text
# that file names; the README credits the Independent JPEG Group where
# libjpeg-turbo is inside.
#   notices_test.sh FOLDER
set -uo pipefail
folder=${1:?usage: notices_test.sh FOLDER}
index=$folder/LICENSES/README.txt
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

[[ -s $index ]] || { echo "FAULT: no $index"; exit 1; }
[[ -s $folder/README.txt ]] || fault "no README.txt for the player"

# "file<TAB>licence folder" for every file the index names: a component's
# line ends with its folder in parentheses, its files follow indented.
listed=$(awk '/^[^ ].*\(LICENSES\/[^)]*\)/ { match($0, /\(LICENSES\/[^)]*\)/); dir = substr($0, RSTART + 1, RLENGTH - 2); next }
              /^  / && dir != "" { sub(/^  /, ""); print $0 "\t" dir }' "$index")

# notice_for FILE COMPONENT_FOLDER_PATTERN: FILE is listed under a component
# whose folder matches and holds a whole notice.
has_notice() {
  local file=$1 pattern=$2 dir found=0
  while IFS=$'\t' read -r name dir; do
    [[ $name == "$file" && $dir == $pattern ]] || continue
    local copyright=$folder/$dir/copyright.txt
    if [[ ! -s $copyright ]]; then
      fault "$dir has no copyright.txt"
      continue
    fi
    local text missing=0
    for text in $(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$copyright" | sed 's/[.]*$//' | sort -u); do
      [[ -s $folder/$dir/$(basename "$text").txt ]] || { fault "$dir lacks the text of $(basename "$text")"; missing=1; }
    done
    [[ $missing -eq 0 ]] && found=1
  done <<< "$listed"
  [[ $found -eq 1 ]]
}

components=0
while IFS= read -r file; do
  components=$((components + 1))
  has_notice "$file" "LICENSES/*" || fault "$file has no notice in LICENSES"
done < <(cd "$folder" && find . -type f \( -iname '*.dll' -o -iname '*.exe' \) | sed 's|^\./||' | sort)
[[ $components -gt 0 ]] || fault "no programs or DLLs in $folder"

# libjpeg-turbo carries its copyright line into the program.
if grep -aq "The libjpeg-turbo Project" "$folder/tarvol.exe"; then
  components=$((components + 1))
  has_notice tarvol.exe "LICENSES/libjpeg-turbo" || fault "tarvol.exe holds libjpeg-turbo, which has no notice"
  grep -q "based in part on the work of the Independent JPEG Group" "$folder/README.txt" ||
    fault "the README does not credit the Independent JPEG Group"
else
  fault "no libjpeg-turbo found in tarvol.exe (the About picture is decoded with it)"
fi

echo "$components components checked, $faults faults"
[[ $faults -eq 0 ]]
