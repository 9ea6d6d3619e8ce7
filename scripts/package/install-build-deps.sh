#!/usr/bin/env bash
# Installs what building the Debian package needs, and no more: the
# Build-Depends of debian/control with the build-essential set. Nothing when
# they are all there.
set -euo pipefail
cd "$(dirname "$0")/../.."

if command -v dpkg-checkbuilddeps > /dev/null && dpkg-checkbuilddeps 2> /dev/null; then
  exit 0
fi
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends ./
