#!/usr/bin/env bash
# Runs a command as the client side of a private weston: its X11 backend
# shows the output as a window on the current DISPLAY (a private Xvfb, see
# with-xvfb.sh), with a plain background, no panel and no animations, so that
# the output repaints only for its clients. WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR are set for the command; weston ends with it.
set -euo pipefail
[[ -n ${DISPLAY:-} ]] || { echo "with-weston.sh needs an X display" >&2; exit 1; }
config=$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/weston.ini  # shared with the tests
runtime=$(mktemp -d)
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY= weston --backend=x11-backend.so --use-pixman --socket=wayland-0 \
  --width=1024 --height=768 --config="$config" > "$runtime/weston.log" 2>&1 &
weston=$!
trap 'kill $weston 2>/dev/null || true; wait $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
  [[ -S $runtime/wayland-0 ]] && break
  sleep 0.05
done
[[ -S $runtime/wayland-0 ]] || { echo "weston did not start:" >&2; cat "$runtime/weston.log" >&2; exit 1; }
sleep 0.5  # its desktop shell draws the background
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-0
"$@"
