#!/usr/bin/env bash
# The Windows build under Wine against a bare Qt window built for Windows and
# run under Wine the same way, side by side in one run: time from start to
# the first mapped window and resident memory. The Linux build is measured in
# the same run, for information. Run it in an X server (scripts/environments/with-xvfb.sh).
#   usage: scripts/figures/windows.sh BUILD_DIR WINDOWS_BUILD_DIR [RUNS]
set -euo pipefail
build=${1:-build}
windows=${2:-build-windows}
runs=${3:-15}
probe=$build/bench/window/x_probe
wine=$(dirname "$0")/../../tests/wine/wine.sh
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

work=$(mktemp -d)
prefix=$work/prefix
cleanup() { bash "$wine" remove "$prefix" >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT

# Both programs from one folder, with the same DLLs and plugins beside them.
cp -r "$windows/Tarvol" "$work/folder"
cp "$windows/bench/window/bare_window.exe" "$work/folder/"
x86_64-w64-mingw32-strip --strip-unneeded "$work/folder/bare_window.exe"  # as tarvol.exe is
bash "$wine" create "$prefix" >/dev/null 2>&1
# One Wine server for the whole run, as on a desktop where Wine is in use:
# each start then measures the program, not the server's own start.
WINEPREFIX=$prefix wineserver --persistent
run() { "$probe" startup bash "$wine" run "$prefix" "$work/folder/$1"; }
run tarvol.exe >/dev/null  # the first start fills Wine's caches

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

game_map=(); game_rss=(); bare_map=(); bare_rss=(); linux_map=(); linux_rss=()
for _ in $(seq "$runs"); do
  # Alternate, so that drifts of the machine hit all alike.
  read -r _ m _ r < <(run bare_window.exe); bare_map+=("$m"); bare_rss+=("$r")
  read -r _ m _ r < <(run tarvol.exe); game_map+=("$m"); game_rss+=("$r")
  read -r _ m _ r < <("$probe" startup "$build/app/tarvol"); linux_map+=("$m"); linux_rss+=("$r")
done

gm=$(printf '%s\n' "${game_map[@]}" | median); bm=$(printf '%s\n' "${bare_map[@]}" | median)
gr=$(printf '%s\n' "${game_rss[@]}" | median); br=$(printf '%s\n' "${bare_rss[@]}" | median)
lm=$(printf '%s\n' "${linux_map[@]}" | median); lr=$(printf '%s\n' "${linux_rss[@]}" | median)
echo "Windows build under Wine, start to first map (median of $runs): game ${gm} ms, bare window ${bm} ms, ratio $(ratio "$gm" "$bm") (goal <= 1.10)"
echo "Windows build under Wine, resident after start (median of $runs): game ${gr} kB, bare window ${br} kB, ratio $(ratio "$gr" "$br") (goal <= 1.10)"
echo "Windows build under Wine against the Linux build (information): start ${gm} ms / ${lm} ms = $(ratio "$gm" "$lm"), resident ${gr} kB / ${lr} kB = $(ratio "$gr" "$lr")"
