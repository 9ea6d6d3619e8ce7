#!/usr/bin/env bash
# How long a listener waits for the narration: plays one whole narrated game
# headless (bench/narration_transcript.cpp), speaks each announcement with
# espeak-ng's Ukrainian voice at 300 words a minute, and prints the seconds
# of speech per shot and, for each time the game hands the turn back, the
# seconds from that moment to the end of its announcement.
#
# The announcements are heard one after another, none cut short; the person
# fires only once everything said before has been heard, so each turn's wait
# is the narration's alone.
#   scripts/figures/narration-speech.sh [SEED] [-v]
# -v also prints every announcement with its seconds.
set -euo pipefail
cd "$(dirname "$0")/../.."
seed=1
verbose=0
for arg in "$@"; do
  case $arg in
    -v) verbose=1 ;;
    *) seed=$arg ;;
  esac
done
if ! command -v espeak-ng > /dev/null; then
  echo "espeak-ng is not installed (apt-get install espeak-ng)" >&2
  exit 1
fi
build=${BENCH_BUILD:-build-bench}
cmake --preset bench -B "$build" > /dev/null
cmake --build "$build" --target narration_transcript > /dev/null
"$build/bench/narration_transcript" "$seed" | VERBOSE=$verbose python3 -c '
import os, subprocess, sys, tempfile, wave

rows = [line.rstrip("\n").split("\t", 2) for line in sys.stdin]
seconds = {}
with tempfile.TemporaryDirectory() as tmp:
    out = os.path.join(tmp, "said.wav")
    for _, kind, text in rows:
        if kind == "fire" or text in seconds:
            continue
        subprocess.run(["espeak-ng", "-v", "uk", "-s", "300", "-w", out, text], check=True,
                       stderr=subprocess.DEVNULL)
        with wave.open(out) as w:
            seconds[text] = w.getnframes() / w.getframerate()

verbose = os.environ["VERBOSE"] == "1"
shift = 0.0  # how long the person waited to hear what was said before firing
end = 0.0
shots = []
waits = []   # (turn back after the computer fired once, seconds)
computers = 0
for at, kind, text in rows:
    now = int(at) / 1000 + shift
    if kind == "fire":
        if end > now:
            shift += end - now
        continue
    start = max(now, end)
    end = start + seconds[text]
    if kind.startswith("tick"):
        shots.append(seconds[text])
        computers += 0 if "+computer" in kind else 1
    if "+computer" in kind:
        computers = 0
    if "+back" in kind:
        waits.append((computers == 1, end - now))
    if verbose:
        print(f"{now:8.2f} {seconds[text]:5.2f}s {kind:14} {text}")

def line(name, values):
    if values:
        print(f"{name}: {len(values)}, mean {sum(values) / len(values):.2f} s, max {max(values):.2f} s")

spoken = sum(seconds[text] for _, kind, text in rows if kind != "fire")
print(f"a whole game: {spoken:.1f} s of speech, {end:.1f} s from the first word to the last")
line("speech per shot", shots)
line("the turn back after the computer fired once, to the end of its announcement", [w for one, w in waits if one])
line("the turn back after any turn of the computer, likewise", [w for _, w in waits])
'
