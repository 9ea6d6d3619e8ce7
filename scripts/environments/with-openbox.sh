#!/usr/bin/env bash
# Runs a command under openbox on the current DISPLAY (a private Xvfb, see
# with-xvfb.sh), once openbox owns the screen; openbox ends with it.
set -euo pipefail
[[ -n ${DISPLAY:-} ]] || { echo "with-openbox.sh needs an X display" >&2; exit 1; }
log=$(mktemp)
openbox --sm-disable > "$log" 2>&1 &
openbox=$!
trap 'kill $openbox 2>/dev/null || true; wait $openbox 2>/dev/null || true; rm -f "$log"' EXIT
# A window manager announces itself on the root window once it manages it.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "openbox did not start:" >&2; cat "$log" >&2; exit 1; }
"$@"
