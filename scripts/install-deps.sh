#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and
# nothing when they are all there. It runs on Debian 12 and 13 alike: where a
# name differs between releases, an entry lists the choices as Debian's own
# dependencies do ("a (>= 2) | b"), and the first that this machine's archive
# offers, at a version that fits, is taken. An entry that ends in "?" is
# installed where the archive has it and left out where it has not.
set -euo pipefail

packages=(
  g++ make cmake pkgconf
  qt6-base-dev qt6-base-private-dev libgl-dev libx11-dev libxdamage-dev libxtst-dev libjpeg62-turbo-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-dev
  xvfb xdotool x11-utils openbox fluxbox icewm xfwm4 kwin-x11 kwin-style-breeze metacity
  # KWin 6 leaves its global shortcuts (Alt+F4 among them) to a daemon of
  # their own; KWin 5 has them inside.
  'kglobalacceld?'
  desktop-file-utils appstream dpkg-dev file
  # Liberation 2's metrics: fonts-liberation from Debian 13 on, before that
  # fonts-liberation2 (fonts-liberation 1 has other widths).
  'fonts-liberation (>= 1:2) | fonts-liberation2' fonts-urw-base35 fonts-comic-neue fonts-dejavu-core
  g++-mingw-w64-x86-64-posix googletest wine wine64 ninja-build
  scdoc lintian man-db
  xauth python3 python3-xlib python3-pil faketime
  debootstrap pbuilder piuparts autopkgtest
  weston qt6-wayland kwin-wayland
  sway swaybg mutter dbus libwayland-dev
  at-spi2-core dbus-daemon dbus-bin python3-pyatspi
  orca speech-dispatcher
  emscripten nodejs node-acorn python3-fonttools python3-brotli chromium python3-websocket
  # The browser tests' other engines: Firefox ESR (WebDriver BiDi) and WebKitGTK
  # (its WebDriver, which starts the MiniBrowser of libwebkit2gtk-4.1-0, and
  # xwd, which grabs its screen).
  firefox-esr webkit2gtk-driver x11-apps
)

# fits OP VERSION HAVE: HAVE is a version (not empty, not "(none)") that
# satisfies OP VERSION, or any version when OP is empty.
fits() { [[ -n $3 && $3 != "(none)" ]] && { [[ -z $1 ]] || dpkg --compare-versions "$3" "$1" "$2"; }; }

# choices ENTRY: one "NAME OP VERSION" line per choice of ENTRY.
choices() {
  local choice form='^ *([^ (]+) *(\(([<>=]+) *([^)]+)\))? *$'
  IFS='|' read -ra alternatives <<< "${1%\?}"
  for choice in "${alternatives[@]}"; do
    [[ $choice =~ $form ]] || { echo "bad entry: $1" >&2; exit 1; }
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
  done
}

# What is installed, and at which version, asked of dpkg once.
declare -A have
while read -r name version; do [[ -z $name ]] || have[${name%:*}]=$version; done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version}\n' |
  awk '$1 == "ii" { print $2, $3 }')

installed() {
  local name op version
  while read -r name op version; do
    fits "$op" "$version" "${have[$name]:-}" && return 0
  done < <(choices "$1")
  return 1
}

# candidate NAME: the version that the archive's lists, as apt has them now,
# would install; empty or "(none)" when they have none.
candidate() { apt-cache policy "$1" 2> /dev/null | awk '/Candidate:/ { print $2 }'; }

# A missing entry that the archive may not have at all counts only where the
# lists know it, so that it sends no machine to the archive at every build.
missing=()
for entry in "${packages[@]}"; do
  installed "$entry" && continue
  [[ $entry == *\? ]] && ! fits "" "" "$(candidate "${entry%\?}")" && continue
  missing+=("$entry")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq

install=()
for entry in "${missing[@]}"; do
  chosen=
  while read -r name op version; do
    if fits "$op" "$version" "$(candidate "$name")"; then
      chosen=$name
      break
    fi
  done < <(choices "$entry")
  if [[ -n $chosen ]]; then
    install+=("$chosen")
  elif [[ $entry != *\? ]]; then
    echo "This release's archive offers none of: $entry" >&2
    exit 1
  fi
done
[[ ${#install[@]} -eq 0 ]] && exit 0
echo "Installing: ${install[*]}"
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${install[@]}"
