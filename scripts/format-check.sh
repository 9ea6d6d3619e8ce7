#!/usr/bin/env bash
# The C++ of the tree as clang-format (.clang-format at the root) writes it.
# Lists every file that differs, with the first lines of the difference, and
# fails if there is one; `scripts/format-check.sh --fix` rewrites them.
# Debian 12's clang-format 14 and Debian 13's clang-format 19 write the tree
# the same: where they would not (a lambda before the last argument of a
# call, a pointer to member written with its name), the code is written so
# that they do. The release's own clang-format is the one taken.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format || true)
if [[ -z $format ]]; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
# The include check's cases are planted faults, not the project's code.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/layering/cases/')
if [[ ${1:-} == --fix ]]; then
  "$format" -i "${files[@]}"
  exit 0
fi
faults=0
for f in "${files[@]}"; do
  if ! diff=$("$format" "$f" | diff -u "$f" - ); then
    echo "$diff" | head -n 20
    faults=$((faults + 1))
  fi
done
if ((faults > 0)); then
  echo "$faults file(s) not as clang-format writes them: scripts/format-check.sh --fix" >&2
  exit 1
fi
echo "format check: ${#files[@]} files as $("$format" --version | sed 's/.*version \([0-9.]*\).*/clang-format \1/') writes them"
