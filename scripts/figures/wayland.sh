#!/usr/bin/env bash
# Start-up and memory of the game as a Wayland client of a compositor,
# against the bare Qt window also run as a Wayland client, side by side in
# one run. Runs inside with-weston.sh or with-sway.sh (inside with-xvfb.sh).
#   usage: scripts/figures/wayland.sh BUILD_DIR [RUNS] [COMPOSITOR]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
compositor=${3:-weston}
probe=$build/bench/window/x_probe
export QT_QPA_PLATFORM=wayland

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

game_map=(); game_rss=(); bare_map=(); bare_rss=()
for _ in $(seq "$runs"); do
  read -r _ m _ r < <("$probe" wayland-startup "$build/bench/window/bare_window"); bare_map+=("$m"); bare_rss+=("$r")
  read -r _ m _ r < <("$probe" wayland-startup "$build/app/tarvol"); game_map+=("$m"); game_rss+=("$r")
done
gm=$(printf '%s\n' "${game_map[@]}" | median); bm=$(printf '%s\n' "${bare_map[@]}" | median)
gr=$(printf '%s\n' "${game_rss[@]}" | median); br=$(printf '%s\n' "${bare_rss[@]}" | median)
echo "Wayland, start to first frame on $compositor (median of $runs): game ${gm} ms, bare window ${bm} ms, ratio $(awk -v a="$gm" -v b="$bm" 'BEGIN{printf "%.2f", a/b}')"
echo "Wayland under $compositor, resident after start (median of $runs): game ${gr} kB, bare window ${br} kB, ratio $(awk -v a="$gr" -v b="$br" 'BEGIN{printf "%.2f", a/b}')"
