#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop will see:
# every file in place, the desktop entry and the AppStream data accepted by
# their validators, and the entry naming the installed program and icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null

id=io.github.tarvol.tarvol
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
for file in "$prefix/games/tarvol" "$desktop" "$metainfo" "$icon"; do
  [[ -f $file ]] || { echo "not installed: ${file#"$prefix"/}"; exit 1; }
done
[[ -x $prefix/games/tarvol ]] || { echo "games/tarvol is not executable"; exit 1; }

desktop-file-validate "$desktop"
appstreamcli validate --pedantic --no-net "$metainfo"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Exec) == tarvol ]] || { echo "Exec is not the installed program"; exit 1; }
[[ $(key Icon) == "$id" ]] || { echo "Icon is not the installed icon"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the metainfo does not launch the installed desktop entry"; exit 1; }
grep -q '<svg ' "$icon" || { echo "the icon is not an SVG"; exit 1; }
echo "installed tree is valid"
