#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# nothing when they are all there.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-base-private-dev libgl-dev libx11-dev libxdamage-dev libxtst-dev libjpeg62-turbo-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  xvfb xdotool x11-utils openbox fluxbox icewm xfwm4 kwin-x11 kwin-style-breeze metacity
  desktop-file-utils appstream dpkg-dev file
  fonts-liberation2 fonts-urw-base35 fonts-comic-neue fonts-dejavu-core
  g++-mingw-w64-x86-64-posix googletest wine wine64 ninja-build
  scdoc lintian man-db
  xauth python3 python3-xlib python3-pil faketime
  debootstrap pbuilder piuparts autopkgtest
  weston qt6-wayland kwin-wayland
  sway swaybg mutter dbus libwayland-dev
  at-spi2-core dbus-daemon dbus-bin python3-pyatspi
  orca speech-dispatcher
  emscripten nodejs node-acorn python3-fonttools python3-brotli chromium python3-websocket
)

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
