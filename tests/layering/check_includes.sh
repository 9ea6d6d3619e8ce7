#!/usr/bin/env bash
# The code's one-way flow: render/ draws with no toolkit and knows no game;
# game/ knows render/ and no toolkit; only the shells (app/, web/) know the
# game; the core the two shells share (access/) knows neither a toolkit nor
# either shell. Lists every include under ROOT's game/, render/ and access/
# that runs against it, and fails if there is one.
#
#   check_includes.sh ROOT
set -euo pipefail
root=${1:?usage: check_includes.sh ROOT}

# "#include <QWidget>", "#include <QtCore/QString>"; a shell's header by its
# path or by climbing out of the folder.
toolkit='^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q'
shells='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(app|web|tests)/'
climbing='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./|.*/\.\./)'
game='^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/'

faults=0
report() {  # folder, pattern, why
  local hits
  [[ -d $root/$1 ]] || return 0
  hits=$(cd "$root" && grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inc' "$2" "$1" || true)
  if [[ -n $hits ]]; then
    printf '%s:\n%s\n' "$3" "$hits"
    faults=$((faults + 1))
  fi
}

for folder in game render shell; do
  report "$folder" "$toolkit" "$folder/ includes the toolkit"
  report "$folder" "$shells" "$folder/ includes a shell or a test"
  report "$folder" "$climbing" "$folder/ includes by climbing out of its folder"
done
report render "$game" "render/ includes the game"

if ((faults > 0)); then
  echo "The flow is app/ and web/ -> access/, game/ -> render/: nothing under game/, render/ or access/ may include the toolkit or a shell, nor render/ the game." >&2
  exit 1
fi
echo "game/, render/ and access/ include neither the toolkit nor a shell; render/ does not include the game"
