#!/usr/bin/env bash
# scripts/install-deps.sh against made-up machines: dpkg-query, apt-cache and
# apt-get are stand-ins that read what is installed and what the archive
# offers from two files and write down what they are asked to do. Each case
# is a machine (its archive and what it has), and what the script must then
# install, or refuse.
#   install_deps_test.sh PROJECT_ROOT
set -uo pipefail
root=${1:?usage: install_deps_test.sh PROJECT_ROOT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"

# Installed: lines "NAME VERSION". Archive: lines "NAME VERSION" that differ
# from the default, every other name being offered at version 1.0;
# "(none)" is a name the archive does not have.
cat > "$work/bin/dpkg-query" << 'EOF'
#!/bin/sh
[ "$1" = -W ] || exit 2
while read -r name version; do printf 'ii  %s %s\n' "$name" "$version"; done < "$FAKE/installed"
EOF
cat > "$work/bin/apt-cache" << 'EOF'
#!/bin/sh
[ "$1" = policy ] || exit 2
version=$(awk -v name="$2" '$1 == name { print $2 }' "$FAKE/archive")
echo "$2:"
echo "  Installed: (none)"
echo "  Candidate: ${version:-1.0}"
EOF
cat > "$work/bin/apt-get" << 'EOF'
#!/bin/sh
echo "$*" >> "$FAKE/asked"
EOF
printf '#!/bin/sh\nexec "$@"\n' > "$work/bin/sudo"
chmod +x "$work/bin"/*

faults=0
fail() { echo "FAIL: $*" >&2; faults=$((faults + 1)); }

# machine NAME ARCHIVE INSTALLED: runs the script on that machine; its status
# in $status, its output in $out, what apt-get was asked in $asked.
machine() {
  export FAKE=$work/$1
  mkdir -p "$FAKE"
  printf '%s\n' "$2" > "$FAKE/archive"
  printf '%s\n' "$3" > "$FAKE/installed"
  : > "$FAKE/asked"
  out=$(PATH=$work/bin:$PATH bash "$root/scripts/install-deps.sh" 2>&1)
  status=$?
  asked=$(cat "$FAKE/asked")
}
# The names of the install line that apt-get was asked for.
installed_names() { sed -n 's/^install .* --no-install-recommends //p' <<< "$asked" | tr ' ' '\n'; }
asked_for() { installed_names | grep -qx "$1"; }

bookworm=$'fonts-liberation 1:1.07.4-11\nfonts-liberation2 2.1.5-1\nkglobalacceld (none)\n'
trixie=$'fonts-liberation 1:2.1.5-3\nfonts-liberation2 1:2.1.5-3\nkglobalacceld 6.3.6-1\n'

# A fresh Debian 12: Liberation 2 is fonts-liberation2, and KWin 5 needs no
# shortcut daemon, which the archive does not have.
machine bookworm "$bookworm" ""
((status == 0)) || fail "bookworm: the script failed: $out"
grep -qx 'update -qq' <<< "$asked" || fail "bookworm: the lists were not brought up to date first"
asked_for fonts-liberation2 || fail "bookworm: fonts-liberation2 not installed"
asked_for fonts-liberation && fail "bookworm: fonts-liberation 1 installed"
asked_for kglobalacceld && fail "bookworm: a package the archive lacks was asked for"
asked_for orca || fail "bookworm: a package of every release (orca) not installed"
bookworm_set=$(installed_names | sed 's/$/ 1.0/')

# A fresh Debian 13: Liberation 2 is fonts-liberation, and KWin 6's
# shortcut daemon is there.
machine trixie "$trixie" ""
((status == 0)) || fail "trixie: the script failed: $out"
asked_for fonts-liberation || fail "trixie: fonts-liberation not installed"
asked_for fonts-liberation2 && fail "trixie: the transitional fonts-liberation2 installed"
asked_for kglobalacceld || fail "trixie: kglobalacceld not installed"

# Everything there: nothing is asked of apt, not even an update, though a
# package that this archive lacks is not installed.
machine complete "$bookworm" "$bookworm_set"
((status == 0)) || fail "complete: the script failed: $out"
[[ -z $asked ]] || fail "complete: apt was asked: $asked"

# Liberation 1 installed does not stand for Liberation 2.
machine old-liberation "$bookworm" "$(grep -v '^fonts-liberation2 ' <<< "$bookworm_set")"$'\nfonts-liberation 1:1.07.4-11\n'
asked_for fonts-liberation2 || fail "old-liberation: Liberation 1 counted as Liberation 2"

# A package of the list that the archive does not offer is named, and
# nothing is installed.
machine lacking "$bookworm"$'orca (none)\n' ""
((status != 0)) || fail "lacking: the script passed without orca in the archive"
grep -q 'offers none of: orca' <<< "$out" || fail "lacking: the missing package is not named: $out"
installed_names | grep -q . && fail "lacking: packages were installed all the same"

((faults == 0)) && echo "install-deps: the right packages on every made-up machine"
exit $((faults > 0))
