#!/usr/bin/env bash
# Runs orca_test.py with Debian's own Python, the one Orca and pyatspi are
# installed into, whatever python3 comes first on PATH.
set -euo pipefail
python=/usr/bin/python3
[[ -x $python ]] || python=python3
exec "$python" "$(dirname "$0")/orca_test.py" "$@"
