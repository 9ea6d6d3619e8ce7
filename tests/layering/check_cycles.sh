#!/usr/bin/env bash
# No two parts of the code lean on each other: lists every loop of includes
# under ROOT between units (a header and its source, foo.h with foo.cpp)
# and between folders, and fails if there is one. A loop between folders is
# one between the two sides of an include below the folder they share: an
# include from app/platform/title_bar/ of app/widgets/ ties app/platform to
# app/widgets, whose include of app/platform/window_system.h would close it.
# A folder's own files stand for it beside its subfolders. Includes are by
# the path from the root or beside the including file; others (the system's,
# generated files) are not the tree's. The planted cases of this test and
# the build folders are not part of a tree.
#
#   check_cycles.sh ROOT
set -euo pipefail
root=${1:?usage: check_cycles.sh ROOT}
cd "$root"

# "from to" lines, one per include of a file of the tree.
includes() {
  find . \( -name '.git' -o -name 'build*' -o -path './tests/layering/cases' \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.hpp' -o -name '*.inc' \) -print |
    sed 's|^\./||' | sort |
    while IFS= read -r file; do
      sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file" |
        while IFS= read -r included; do
          if [[ -f $included ]]; then
            printf '%s %s\n' "$file" "$included"
          elif [[ $file == */* && -f ${file%/*}/$included ]]; then
            printf '%s %s\n' "$file" "$(realpath -m --relative-to=. "${file%/*}/$included")"
          elif [[ $file != */* && -f ./$included ]]; then
            printf '%s %s\n' "$file" "$included"
          fi
        done
    done
}

# A unit is its path without the extension.
units() { awk '{ sub(/\.(h|cpp|hpp|inc)$/, "", $1); sub(/\.(h|cpp|hpp|inc)$/, "", $2); if ($1 != $2) print $1, $2 }'; }

# The two folders an include ties: the first folder of each side below the
# folder both share; a file directly in the shared folder stands for it.
folders() {
  awk '
    function side(part, count, shared,   depth, path, i) {
      depth = shared < count - 1 ? shared + 1 : shared
      if (depth == 0) return "."
      path = part[1]
      for (i = 2; i <= depth; i++) path = path "/" part[i]
      return path
    }
    {
      n = split($1, a, "/"); m = split($2, b, "/")
      shared = 0
      while (shared < n - 1 && shared < m - 1 && a[shared + 1] == b[shared + 1]) shared++
      from = side(a, n, shared); to = side(b, m, shared)
      if (from != to) print from, to
    }'
}

# tsort names the members of each loop it meets, one a line, after a line
# that says it met one: each loop on a line of its own.
loops() {  # what, edges
  local out
  if out=$(printf '%s\n' "$2" | sort -u | tsort 2>&1 > /dev/null); then return 0; fi
  printf 'a loop of includes between %s:\n' "$1"
  printf '%s\n' "$out" | awk '
    /input contains a loop/ { if (loop != "") print "  " loop; loop = ""; next }
    { sub(/^tsort: /, ""); loop = loop == "" ? $0 : loop " <-> " $0 }
    END { if (loop != "") print "  " loop }'
  return 1
}

edges=$(includes)
faults=0
loops units "$(printf '%s\n' "$edges" | units)" || faults=$((faults + 1))
loops folders "$(printf '%s\n' "$edges" | folders)" || faults=$((faults + 1))
if ((faults > 0)); then
  echo "Includes run one way: a unit or a folder that includes another is not included by it, nor by anything that it includes." >&2
  exit 1
fi
echo "no loop of includes between units or between folders"
