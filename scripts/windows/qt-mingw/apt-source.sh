#!/usr/bin/env bash
# Fetches Debian source packages of exact versions, as `apt-get source`
# does, through a deb-src list of its own beside each of the system's deb
# entries; the system's own apt configuration is left untouched.
#   apt-source.sh LISTS_DIR DEST_DIR [--download-only] PACKAGE=VERSION...
# Without --download-only, dpkg-source unpacks each into DEST_DIR and applies
# Debian's patches.
set -euo pipefail
[[ $# -ge 3 ]] || { echo "usage: $0 LISTS_DIR DEST_DIR [--download-only] PACKAGE=VERSION..." >&2; exit 2; }
apt=$(mkdir -p "$1" && cd "$1" && pwd)
dest=$(mkdir -p "$2" && cd "$2" && pwd)
shift 2
mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/*.sources > "$apt/sources.list.d/src.sources"
options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources.list.d" -o "Dir::State::Lists=$apt/lists")
apt-get "${options[@]}" update -qq
cd "$dest" && apt-get "${options[@]}" source -qq "$@"
