#!/usr/bin/env bash
# The suite on the other supported Debian release (trixie on a bookworm
# machine, bookworm on a trixie one), as a new user of that release meets it,
# in a clean chroot made by debootstrap from the archive this machine's apt
# is configured with:
#   1. the README's set-up there, `make deps` and the package's
#      Build-Depends: the only step with the network;
#   2. in a network namespace of its own, with only its loopback, so that its
#      X servers, compositors, buses and browsers meet nothing of the
#      machine's: the format check with that release's clang-format, the
#      build, the unit and offscreen tests, the end-to-end
#      tests under every window manager and compositor, the package built
#      and checked by that release's lintian, installed with dpkg and
#      started, and the browser's tests.
# The chroot is BUILD_DIR/release/RELEASE; debootstrap's result is kept
# beside it as a tarball for half a day, and every run unpacks it afresh.
# The packages it downloads are kept beside it too, for the next run. Needs
# root (through sudo when not).
#   usage: scripts/environments/other-release-check.sh BUILD_DIR [RELEASE]
# With AGAIN=1 it runs the offline stages again in the chroot of the last
# run, with the tree copied anew and nothing installed; STAGES="e2e web"
# names the stages to run (by default all). The stage windows runs the
# Windows build in WINDOWS_BUILD (build-windows) when there is one.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-build}" && cd "${1:-build}" && pwd)
own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
release=${2:-}
if [[ -z $release ]]; then
  case $own in
    bookworm) release=trixie ;;
    trixie) release=bookworm ;;
    *) echo "release check: this machine runs '$own', not bookworm or trixie: name the release to check" >&2; exit 1 ;;
  esac
fi
dir=$build/release
root=$dir/$release
base=$dir/$release.tgz
cache=$dir/$release-aptcache
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
fail() { echo "release check ($release): $*"; exit 1; }
step_started=$SECONDS
step() { echo "release check ($release): $*"; step_started=$SECONDS; }
took() { echo "release check ($release): done in $((SECONDS - step_started)) s"; }

archive_lines=$("$top/scripts/environments/debian-archive.sh" "$release")
mapfile -t archive <<< "$archive_lines"
mirror=${archive[0]%% *}

mkdir -p "$dir" "$cache"
if [[ -f $base && -n $(find "$base" -mmin +720) ]]; then
  rm -f "$base"
fi
if [[ ! -f $base ]]; then
  step "making a $release chroot with debootstrap from $mirror"
  "${sudo[@]}" rm -rf --one-file-system "$dir/debootstrap"
  "${sudo[@]}" debootstrap --variant=minbase --include=make,git,ca-certificates,iproute2 \
    --cache-dir="$cache" "$release" "$dir/debootstrap" "$mirror" > "$dir/debootstrap.log" 2>&1 ||
    { tail -n 40 "$dir/debootstrap.log"; fail "debootstrap failed (all of it in $dir/debootstrap.log)"; }
  "${sudo[@]}" tar -C "$dir/debootstrap" -czf "$base.new" .
  "${sudo[@]}" rm -rf --one-file-system "$dir/debootstrap"
  mv "$base.new" "$base"
  took
fi

if [[ -z ${AGAIN:-} ]]; then
  step "unpacking a fresh $release chroot in $root"
  "${sudo[@]}" rm -rf --one-file-system "$root"
  mkdir -p "$root"
  "${sudo[@]}" tar -C "$root" -xzf "$base"
  # The machine's archive, and what its apt is told locally (settings that no
  # package installed), so the chroot's apt reaches what the machine's does.
  for entry in "${archive[@]}"; do
    echo "deb ${entry% *} ${entry#* } main"
  done | "${sudo[@]}" tee "$root/etc/apt/sources.list" > /dev/null
  for conf in /etc/apt/apt.conf.d/*; do
    [[ -f $conf ]] || continue
    dpkg -S "$conf" > /dev/null 2>&1 || "${sudo[@]}" cp "$conf" "$root/etc/apt/apt.conf.d/"
  done
  "${sudo[@]}" cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The chroot lives for one run: dpkg need not wait for the disk after each
  # file, which makes the set-up's install several times slower.
  echo force-unsafe-io | "${sudo[@]}" tee "$root/etc/dpkg/dpkg.cfg.d/unsafe-io" > /dev/null
fi
# The tree as a clone has it, where a user would have cloned it. Run again,
# only the files that changed are written, at the time they are written, so
# that the build there sees them as new and nothing else.
[[ -d $root/root ]] || fail "no chroot in $root to run again in"
tree=$root/root/tarvol
"${sudo[@]}" rm -rf "$tree.new"
"${sudo[@]}" mkdir -p "$tree" "$tree.new"
(cd "$top" && git ls-files -z | while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
   tar --null -T - -cf -) | "${sudo[@]}" tar -x -C "$tree.new"
"${sudo[@]}" bash -c 'cd "$1" && find . -type f -print0 | while IFS= read -r -d "" file; do
    cmp -s "$file" "$2/$file" || { mkdir -p "$2/$(dirname "$file")" && cp "$file" "$2/$file"; }
  done
  cd "$2" && find . -path ./build -prune -o -path "./build-*" -prune -o -path ./.git -prune -o -type f -print0 |
    while IFS= read -r -d "" file; do [[ -e $1/$file ]] || rm -f "$file"; done' - "$tree.new" "$tree"
"${sudo[@]}" rm -rf "$tree.new"
# A repository of its own, as a clone is, holding the tree's files.
[[ -d $tree/.git ]] || "${sudo[@]}" git -C "$tree" init -q
"${sudo[@]}" git -C "$tree" add -A
took

# in_chroot NET COMMAND: COMMAND run by bash in the chroot, in a mount and
# process namespace of its own (so that every mount and process goes with
# it) and, with NET=offline, in a network namespace with only a loopback.
in_chroot() {
  local net=$1 command=$2
  local flags=(--mount --pid --fork --propagation private)
  [[ $net == offline ]] && flags+=(--net)
  "${sudo[@]}" unshare "${flags[@]}" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin ROOT="$root" CACHE="$cache" \
    NET="$net" COMMAND="$command" CI="${CI:-}" bash -c '
    set -e
    [[ $NET == offline ]] && ip link set lo up
    mount -t proc proc "$ROOT/proc"
    mount --rbind /sys "$ROOT/sys"
    mount --rbind /dev "$ROOT/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$ROOT/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$ROOT/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$ROOT/run"
    mount --bind "$CACHE" "$ROOT/var/cache/apt/archives"
    exec chroot "$ROOT" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8 \
      TERM=dumb CI="$CI" DEBIAN_FRONTEND=noninteractive bash -c "cd /root/tarvol && $COMMAND"'
}

if [[ -z ${AGAIN:-} ]]; then
  step "the set-up as the README gives it (make deps) and the package's Build-Depends, with the network"
  in_chroot online "make deps && scripts/package/install-build-deps.sh" > "$dir/$release-setup.log" 2>&1 ||
    { tail -n 40 "$dir/$release-setup.log"; fail "the set-up failed (all of it in $dir/$release-setup.log)"; }
  took
fi

# Each stage offline, its output in the log and its last lines on failure.
stage() {
  local name=$1 command=$2
  [[ -z ${STAGES:-} || " $STAGES " == *" $name "* ]] || return 0
  step "$name"
  in_chroot offline "$command" > "$dir/$release-$name.log" 2>&1 ||
    { tail -n 80 "$dir/$release-$name.log"; fail "$name failed (all of it in $dir/$release-$name.log)"; }
  grep -E 'tests passed|format check:|package check:|web tests?:|^(PASS|SKIP):' "$dir/$release-$name.log" | tail -n 3 || true
  took
}
stage format "scripts/format-check.sh"
stage build "make build"
stage unit "ctest --test-dir build --output-on-failure -j \$(nproc) -LE e2e"
stage e2e "ctest --test-dir build --output-on-failure -j \$(nproc) -L e2e --repeat until-pass:2"
# Built without its tests (the unit stage ran them on this release) and as
# many jobs at a time as the machine has: this release's lintian, appstream
# and desktop validators are what it is here for.
stage package "DEB_BUILD_OPTIONS=nocheck make package-check PACKAGE_JOBS=\$(nproc)"
# Installed as a user installs it, then started through its desktop entry and
# by its autopkgtests against the installed files.
stage installed "dpkg -i build/tarvol_*.deb && TARVOL_INSTALLED_ROOT=/ build/tests/e2e/installed_tests &&
  for test in \$(sed -n 's/^Tests: //p' debian/tests/control); do debian/tests/\$test; done"
stage web "make test-web"
# UI Automation's notification events under this release's Wine (Wine 10
# exports UiaRaiseNotificationEvent, Debian 12's Wine 8.0 does not): the
# program and the client from this machine's Windows build, which a Qt for
# MinGW of this machine's Qt made (the release's own Qt is another), copied
# in. A Wine without the call skips.
windows_build=${WINDOWS_BUILD:-build-windows}
[[ $windows_build == /* ]] || windows_build=$top/$windows_build
if [[ -n ${STAGES:-} && " $STAGES " != *" windows "* ]]; then
  :
elif [[ -f $windows_build/Tarvol/tarvol.exe && -f $windows_build/tests/wine/uia_notifications.exe ]]; then
  "${sudo[@]}" rm -rf "$tree/build-windows"
  "${sudo[@]}" mkdir -p "$tree/build-windows"
  "${sudo[@]}" cp -r "$windows_build/Tarvol" "$windows_build/tests/wine/uia_notifications.exe" "$tree/build-windows/"
  stage windows "scripts/environments/with-xvfb.sh bash tests/wine/uia_test.sh build-windows/Tarvol \
    build-windows/uia_notifications.exe /tmp/uia-prefix || [[ \$? -eq 77 ]]"
else
  echo "release check ($release): skipping the Windows stage: no Windows build in $windows_build (make windows)"
fi
echo "release check ($release): passed"
