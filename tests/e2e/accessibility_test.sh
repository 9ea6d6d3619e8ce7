#!/usr/bin/env bash
# Runs accessibility_test.py with Debian's own Python, the one that
# python3-pyatspi installs into, whatever python3 comes first on PATH.
set -euo pipefail
python=/usr/bin/python3
[[ -x $python ]] || python=python3
exec "$python" "$(dirname "$0")/accessibility_test.py" "$@"
