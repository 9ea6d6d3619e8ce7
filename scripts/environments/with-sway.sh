#!/usr/bin/env bash
# Runs a command as the client side of a private sway: its X11 backend shows
# the output as a window on the current DISPLAY (a private Xvfb, see
# with-xvfb.sh), with the pixman renderer and the tests' configuration
# (tests/e2e/sway.config: a plain background, no bar). Sway refuses to run
# as root: as root, it runs as nobody, and the command, still root, reaches
# its socket all the same, by its full path. WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR (one of the command's own) are set for the command; sway
# ends with it.
set -euo pipefail
[[ -n ${DISPLAY:-} ]] || { echo "with-sway.sh needs an X display" >&2; exit 1; }
runtime=$(mktemp -d)
chmod 700 "$runtime"
client_runtime=$(mktemp -d)
chmod 700 "$client_runtime"
config=$(mktemp -d)
chmod 755 "$config"
cp "$(cd "$(dirname "$0")/../.." && pwd)/tests/e2e/sway.config" "$config/sway.config"  # shared with the tests
chmod 644 "$config/sway.config"
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody: "$runtime"
  as_user=(setpriv "--reuid=$(id -u nobody)" "--regid=$(id -g nobody)" --clear-groups --)
fi
HOME=$runtime XDG_CONFIG_HOME=$runtime XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY= WLR_BACKENDS=x11 WLR_X11_OUTPUTS=1 \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway --config "$config/sway.config" \
  > "$config/sway.log" 2>&1 &
sway=$!
trap 'kill $sway 2>/dev/null || true; wait $sway 2>/dev/null || true; rm -rf "$runtime" "$client_runtime" "$config"' EXIT
socket=
for _ in $(seq 100); do
  for name in wayland-0 wayland-1; do [[ -S $runtime/$name ]] && socket=$name; done
  [[ -n $socket ]] && break
  sleep 0.05
done
[[ -n $socket ]] || { echo "sway did not start:" >&2; cat "$config/sway.log" >&2; exit 1; }
sleep 0.5  # swaybg draws the background
export XDG_RUNTIME_DIR=$client_runtime WAYLAND_DISPLAY=$runtime/$socket
"$@"
