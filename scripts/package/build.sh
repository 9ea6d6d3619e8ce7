#!/usr/bin/env bash
# Builds the Debian package as Debian builds it: dpkg-buildpackage, source
# and binaries, unsigned, in a source tree of its own laid out under WORK_DIR
# (by default OUT_DIR/deb), and copies the whole upload to OUT_DIR: the
# source package (tarvol_*.dsc and its tarball), tarvol_*.deb,
# tarvol-dbgsym_*.deb, the .buildinfo and the .changes that lists them all.
# dpkg-buildpackage writes beside the source tree it builds, so nothing lands
# outside OUT_DIR and WORK_DIR.
#
# The source tree holds the tracked files as they are in the working tree,
# with the modes a clone made under the current umask gives them.
#   usage: scripts/package/build.sh OUT_DIR [WORK_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$1
work=${2:-$out/deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

version=$(dpkg-parsechangelog -l "$top/debian/changelog" -SVersion)
rm -rf "$work"
mkdir -p "$work/tarvol-$version"
work=$(cd "$work" && pwd)
src=$work/tarvol-$version
# A file deleted but not yet staged is not part of the tree.
(cd "$top" && git ls-files -z | while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
   tar --null -T - --mode=a=rwX --owner=0 --group=0 -cf -) | tar -x --no-same-permissions -C "$src"

# A compiler launcher (ccache) from the environment would let the second of
# two builds reuse the first one's objects, and hide a build that is not
# reproducible. The outer make's flags are not the package build's.
cd "$src"
env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
  DEB_BUILD_OPTIONS="parallel=${JOBS:-2}${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
  dpkg-buildpackage -us -uc

cd "$work"
upload=(tarvol_"$version".dsc tarvol_"$version".tar.* tarvol_*.deb tarvol-dbgsym_*.deb
        tarvol_"$version"_*.buildinfo tarvol_"$version"_*.changes)
rm -f "$out"/tarvol_*.dsc "$out"/tarvol_*.tar.* "$out"/tarvol_*.deb "$out"/tarvol-dbgsym_*.deb \
      "$out"/tarvol_*.buildinfo "$out"/tarvol_*.changes
cp "${upload[@]}" "$out"/
(cd "$out" && ls "${upload[@]}")
