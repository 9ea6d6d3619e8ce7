# Sourced by the tests: the X server of their own, the installed program on
# PATH, and a private runtime folder, so that Qt has nothing to warn about and
# any line on stderr is a fault (the tests do not allow stderr).
#
# make package-check runs the tests on the unpacked package before it is
# installed: TARVOL_ROOT then names the folder the package was unpacked into.

if [ "${1-}" != --in-x-server ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" "$0" --in-x-server
fi

PATH="${TARVOL_ROOT-}/usr/games:$PATH"
expected="${TARVOL_ROOT-}/usr/games/tarvol"
found=$(command -v tarvol) || { echo "tarvol is not on PATH"; exit 1; }
[ "$found" = "$expected" ] || { echo "tarvol is $found, not $expected"; exit 1; }

XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
unset WAYLAND_DISPLAY

# Waits for the game, which was started in the background as $game, and
# passes when it ended with status 0.
ends_with_status_zero() {
  status=0
  wait "$game" || status=$?
  echo "tarvol ended with status $status"
  [ "$status" -eq 0 ]
}
