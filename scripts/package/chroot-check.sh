#!/usr/bin/env bash
# The source package in BUILD_DIR (make package) as a Debian builder and a
# Debian reviewer meet it, each step in a clean chroot of this machine's Debian release:
#   1. built by pbuilder with nothing installed but the build-essential set
#      and its Build-Depends, the network off, as an unprivileged user, its
#      tests run, two jobs at a time;
#   2. built again with the nocheck profile, which must need no GoogleTest
#      and give the same packages bit for bit (beside steps 3 and 4);
#   3. installed, removed and purged by piuparts;
#   4. its autopkgtests run by autopkgtest against the .deb from step 1.
# The chroot is made by debootstrap from the Debian archive this machine's apt
# is configured with, and kept in BUILD_DIR/chroot with the packages it
# downloads, so that one run (make test) makes it once and the steps share
# the downloads; `make clean` removes it. Needs root (through sudo when not).
#   usage: scripts/package/chroot-check.sh BUILD_DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-build}" && pwd)
dir=$build/chroot
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
base=$dir/$release.tgz
cache=$dir/aptcache
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
fail() { echo "chroot check: $*"; exit 1; }

dscs=("$build"/tarvol_*.dsc)
[[ ${#dscs[@]} -eq 1 && -f ${dscs[0]} ]] || fail "expected one source package in $build, found: ${dscs[*]}"
dsc=${dscs[0]}

step_started=$SECONDS
step() { echo "chroot check: $*"; step_started=$SECONDS; }
took() { echo "chroot check: done in $((SECONDS - step_started)) s"; }

# The release first, then its updates and security suites, as this machine
# has them (read first, so that a failure stops here).
archive_lines=$("$top/scripts/environments/debian-archive.sh" "$release")
mapfile -t archive <<< "$archive_lines"
mirror=${archive[0]%% *}
othermirror=
for entry in "${archive[@]:1}"; do
  othermirror+="${othermirror:+|}deb ${entry% *} ${entry#* } main"
done

mkdir -p "$cache"
# Kept for one run of the checks, not for days: a chroot older than half a
# day is made again, so that it has the archive's current packages.
if [[ -f $base && -n $(find "$base" -mmin +720) ]]; then
  rm -f "$base"
fi
if [[ ! -f $base ]]; then
  step "making a $release chroot with debootstrap from $mirror${othermirror:+ (with $othermirror)}"
  rm -f "$base.new"
  "${sudo[@]}" pbuilder create --basetgz "$base.new" --distribution "$release" --mirror "$mirror" \
    ${othermirror:+--othermirror "$othermirror"} --aptcache "$cache" > "$dir/create.log" 2>&1 ||
    { tail -n 40 "$dir/create.log"; fail "debootstrap failed (all of it in $dir/create.log)"; }
  mv "$base.new" "$base"
  took
fi

# pbuilder builds in the chroot as the user pbuilder with the network off
# (its defaults); DEB_BUILD_OPTIONS and the profiles go through to
# dpkg-buildpackage.
build_in_chroot() {
  local out=$1 options=$2 profiles=$3
  rm -rf "$out"
  mkdir -p "$out"
  "${sudo[@]}" env DEB_BUILD_OPTIONS="$options" pbuilder build --basetgz "$base" --aptcache "$cache" \
    --buildresult "$out" --logfile "$out/build.log" ${profiles:+--profiles "$profiles"} "$dsc" > /dev/null 2>&1 ||
    { tail -n 60 "$out/build.log"; fail "the build in the chroot failed (all of it in $out/build.log)"; }
}

rm -rf "$dir/autopkgtest" "$dir"/autopkgtest*.log "$dir/piuparts.log"
step "building $(basename "$dsc") in the chroot with only its Build-Depends"
build_in_chroot "$dir/build" "parallel=2" ""
grep -q 'network access will be disabled during build' "$dir/build/build.log" || fail "the build had the network"
grep -q 'Not using root during the build' "$dir/build/build.log" || fail "the build ran as root"
grep -q -- '-j2 ' "$dir/build/build.log" || fail "the build did not run two jobs at a time"
passed=$(grep -E '^100% tests passed, 0 tests failed out of [0-9]+' "$dir/build/build.log") ||
  fail "the build in the chroot did not run its tests, or some failed (see $dir/build/build.log)"
echo "chroot check: $passed"
took

# The nocheck build compiles while piuparts and autopkgtest mostly unpack
# and download: it runs beside them, and is checked at the end.
echo "chroot check: building it again with the nocheck profile, beside the next steps"
nocheck_started=$SECONDS
build_in_chroot "$dir/nocheck" "nocheck parallel=2" nocheck &
nocheck=$!
# Whatever fails meanwhile, pbuilder ends its build and cleans up first.
trap 'wait' EXIT

debs=("$dir/build"/tarvol_*.deb "$dir/build"/tarvol-dbgsym_*.deb)
step "piuparts: installing, removing and purging $(basename "${debs[0]}") with its dependencies"
"${sudo[@]}" piuparts --basetgz "$base" --distribution "$release" --keep-sources-list --no-upgrade-test \
  --log-file "$dir/piuparts.log" "${debs[@]}" > /dev/null 2>&1 ||
  { tail -n 60 "$dir/piuparts.log"; fail "piuparts failed (all of it in $dir/piuparts.log)"; }
tail -n 1 "$dir/piuparts.log"
took

# autopkgtest's own chroot testbed, on a fresh copy of the chroot with the
# file systems a test needs and the shared downloads, and a user to run the
# tests as a player would; then once more as root, as a system's tests run.
testbed=$dir/testbed
unmount_testbed() {
  local mount
  for mount in var/cache/apt/archives dev/shm dev/pts sys proc; do
    if mountpoint -q "$testbed/$mount"; then "${sudo[@]}" umount "$testbed/$mount"; fi
  done
}
remove_testbed() {
  [[ -d $testbed ]] || return 0
  unmount_testbed
  "${sudo[@]}" rm -rf --one-file-system "$testbed"
}
remove_testbed
trap 'remove_testbed; wait' EXIT
step "autopkgtest: the package's tests against $(basename "${debs[0]}"), in a fresh chroot, as a user and as root"
mkdir -p "$testbed"
"${sudo[@]}" tar -xzf "$base" -C "$testbed"
"${sudo[@]}" mount -t proc proc "$testbed/proc"
"${sudo[@]}" mount -t sysfs sysfs "$testbed/sys"
"${sudo[@]}" mount -t devpts -o newinstance,ptmxmode=0666 devpts "$testbed/dev/pts"
"${sudo[@]}" mount -t tmpfs tmpfs "$testbed/dev/shm"
"${sudo[@]}" mount --bind "$cache" "$testbed/var/cache/apt/archives"
"${sudo[@]}" chroot "$testbed" useradd --create-home player
rm -rf "$dir/autopkgtest"
for user in player root; do
  as=()
  [[ $user == root ]] || as=(--user "$user")
  "${sudo[@]}" autopkgtest --output-dir "$dir/autopkgtest/$user" "${as[@]}" "${debs[0]}" "$dsc" \
    -- chroot "$testbed" > "$dir/autopkgtest-$user.log" 2>&1 ||
    { tail -n 60 "$dir/autopkgtest-$user.log"; fail "autopkgtest as $user failed (all of it in $dir/autopkgtest-$user.log)"; }
  echo "chroot check: autopkgtest as $user:"
  sed 's/^/  /' "$dir/autopkgtest/$user/summary"
done
took

wait "$nocheck" || fail "the nocheck build failed"
echo "chroot check: the nocheck build took $((SECONDS - nocheck_started)) s"
if grep -q 'libgtest-dev' "$dir/nocheck/build.log"; then
  fail "the nocheck build installed GoogleTest (see $dir/nocheck/build.log)"
fi
if grep -qi 'tests passed\|Start testing' "$dir/nocheck/build.log"; then
  fail "the nocheck build ran tests (see $dir/nocheck/build.log)"
fi
for deb in "$dir/build"/tarvol_*.deb; do
  cmp "$deb" "$dir/nocheck/$(basename "$deb")" || fail "the nocheck build's $(basename "$deb") differs from the build's"
done
echo "chroot check: passed"
