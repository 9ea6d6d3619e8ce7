#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb that ends with it.
set -euo pipefail
for n in $(seq 80 120); do
  [[ -e /tmp/.X${n}-lock || -e /tmp/.X11-unix/X${n} ]] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X${n} ]] && break
    sleep 0.05
  done
  export DISPLAY=":$n"
  "$@"
  exit $?
done
echo "no free display" >&2
exit 1
