#!/usr/bin/env bash
# The whole-process figures of the game against a bare Qt window, measured
# side by side in one run so that the machine's noise cancels in the ratios.
#   usage: scripts/figures/figures.sh BUILD_DIR [RUNS] [PLAY_SECONDS]
# Under a window manager (scripts/environments/with-openbox.sh), PLAY_SECONDS 0 measures
# the start-up and memory alone.
set -euo pipefail
build=${1:-build}
runs=${2:-15}
play_seconds=${3:-60}
probe=$build/bench/window/x_probe
game=$build/app/tarvol
bare=$build/bench/window/bare_window
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

game_map=(); game_rss=(); bare_map=(); bare_rss=()
for _ in $(seq "$runs"); do
  # Alternate, so that drifts of the machine hit both alike.
  read -r _ m _ r < <("$probe" startup "$bare"); bare_map+=("$m"); bare_rss+=("$r")
  read -r _ m _ r < <("$probe" startup "$game"); game_map+=("$m"); game_rss+=("$r")
done
gm=$(printf '%s\n' "${game_map[@]}" | median); bm=$(printf '%s\n' "${bare_map[@]}" | median)
gr=$(printf '%s\n' "${game_rss[@]}" | median); br=$(printf '%s\n' "${bare_rss[@]}" | median)
echo "start to first map (median of $runs): game ${gm} ms, bare window ${bm} ms, ratio $(awk -v a="$gm" -v b="$bm" 'BEGIN{printf "%.2f", a/b}') (goal <= 1.05)"
echo "resident after start (median of $runs): game ${gr} kB, bare window ${br} kB, ratio $(awk -v a="$gr" -v b="$br" 'BEGIN{printf "%.2f", a/b}') (goal <= 1.05)"
# No play when PLAY_SECONDS is 0 (the start-up under a window manager).
if [[ $play_seconds -gt 0 ]]; then
  echo "playing for ${play_seconds} s, then idle in Aiming for 10 s:"
  "$probe" play "$play_seconds" "$game"
fi
