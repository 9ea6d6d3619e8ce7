#!/usr/bin/env bash
# Builds the browser's site into BUILD/site: the game's module with Debian's
# emscripten (in BUILD/module), then the page around it (web/build/site.py).
#
#   usage: web/build/build.sh BUILD [JOBS]
#
# Debian's emscripten comes with its C and C++ runtime built (a frozen cache
# under /usr/share/emscripten), so nothing is built into a cache here.
set -euo pipefail

build=${1:?usage: web/build/build.sh BUILD [JOBS]}
jobs=${2:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)

# Debian's own Python and Node run emscripten's tools; its optimiser loads
# acorn from Debian's Node modules, which a Node from elsewhere would not
# look in.
export PATH="/usr/bin:$PATH"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emcmake cmake -S "$root/web" -B "$build/module" > /dev/null
cmake --build "$build/module" -j "$jobs"
"$root/web/build/site.py" "$build/module" "$build/site"
echo "The site is in $build/site"
