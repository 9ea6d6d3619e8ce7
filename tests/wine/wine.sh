#!/usr/bin/env bash
# Runs the Windows build's programs under Wine, in a prefix of their own:
#   wine.sh create PREFIX        makes a fresh prefix in the folder PREFIX
#   wine.sh run PREFIX PROGRAM   runs PROGRAM.exe there; its exit status is the program's
#   wine.sh dpi PREFIX DPI       sets the screen's dots per inch there (96 is 100 %)
#   wine.sh remove PREFIX        stops Wine's server for it and deletes it
# No Mono or Gecko (nothing here needs .NET or HTML, and their installers
# would ask), no debug channels unless TARVOL_WINE_DEBUG names some (as
# WINEDEBUG does).
set -euo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 create|run|remove PREFIX [PROGRAM ARGS...]" >&2; exit 2; }
command=$1
export WINEPREFIX=$2
shift 2
export WINEARCH=win64 WINEDEBUG=${TARVOL_WINE_DEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || command -v wine || true)
[[ -n "$wine" ]] || { echo "Wine is not installed" >&2; exit 1; }

case $command in
  create)
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init
    wineserver --wait
    ;;
  run)
    exec "$wine" "$@"
    ;;
  dpi)
    # What the display settings write, and where older Wine reads it; the
    # next program started in the prefix takes it.
    [[ $# -eq 1 && $1 =~ ^[0-9]+$ ]] || { echo "usage: $0 dpi PREFIX DPI" >&2; exit 2; }
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
      "$wine" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f > /dev/null
    done
    wineserver --wait
    ;;
  remove)
    [[ -d "$WINEPREFIX" ]] && { wineserver --kill || true; }
    rm -rf "$WINEPREFIX"
    ;;
  *)
    echo "$0: unknown command $command" >&2
    exit 2
    ;;
esac
