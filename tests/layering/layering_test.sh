#!/usr/bin/env bash
# The include checks on the tree itself, and on small trees that each plant
# one include against the flow or one loop of includes: the checks must pass
# the first and the "clean" case, and fail every other case.
#   layering_test.sh PROJECT_ROOT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=${1:?usage: layering_test.sh PROJECT_ROOT}
faults=0

checks() {  # ROOT
  "$here/check_includes.sh" "$1" && "$here/check_cycles.sh" "$1"
}

if ! checks "$root"; then
  echo "FAIL: the tree itself" >&2
  faults=$((faults + 1))
fi
for case in "$here"/cases/*/; do
  name=$(basename "$case")
  if checks "$case" > /dev/null 2>&1; then passed=yes; else passed=no; fi
  expected=no
  [[ $name == clean ]] && expected=yes
  if [[ $passed != "$expected" ]]; then
    echo "FAIL: case $name: the checks $([[ $passed == yes ]] && echo passed || echo failed)" >&2
    faults=$((faults + 1))
  fi
done
((faults == 0)) && echo "the include checks hold on the tree and on every case"
exit $((faults > 0))
