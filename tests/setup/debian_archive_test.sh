#!/usr/bin/env bash
# scripts/environments/debian-archive.sh on made-up apt configurations: the machine's own
# release, and another release taken from the same archive, in both formats
# of apt's sources, with the entries that are not Debian's release left out.
#   debian_archive_test.sh PROJECT_ROOT
set -uo pipefail
root=${1:?usage: debian_archive_test.sh PROJECT_ROOT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
fail() { echo "FAIL: $*" >&2; faults=$((faults + 1)); }

mkdir -p "$work/apt/sources.list.d"
echo 'VERSION_CODENAME=bookworm' > "$work/os-release"
cat > "$work/apt/sources.list" << 'EOF'
# a comment, and a source line that is not a binary one
deb-src http://mirror.test/debian bookworm main
deb [arch=amd64] http://mirror.test/debian/ bookworm-updates main
EOF
cat > "$work/apt/sources.list.d/debian.sources" << 'EOF'
Types: deb
URIs: http://mirror.test/debian
Suites: bookworm
Components: main

Types: deb
URIs: http://security.test/debian-security
Suites: bookworm-security
Components: main

Types: deb
URIs: http://old.test/debian
Suites: bookworm-backports
Enabled: no
EOF
cat > "$work/apt/sources.list.d/other.sources" << 'EOF'
Types: deb
URIs: http://elsewhere.test/node
Suites: nodistro
Components: main
EOF

# case RELEASE EXPECTED: what the script prints for RELEASE.
case_of() {
  local got
  got=$(bash "$root/scripts/environments/debian-archive.sh" "$1" "$work/apt" "$work/os-release" 2>&1)
  [[ $got == "$2" ]] || fail "for '$1' expected
$2
got
$got"
}
case_of "" $'http://mirror.test/debian bookworm\nhttp://mirror.test/debian bookworm-updates\nhttp://security.test/debian-security bookworm-security'
case_of trixie $'http://mirror.test/debian trixie\nhttp://mirror.test/debian trixie-updates\nhttp://security.test/debian-security trixie-security'

# A machine whose sources have no suite of its own release: refused.
echo 'VERSION_CODENAME=trixie' > "$work/os-release"
if out=$(bash "$root/scripts/environments/debian-archive.sh" bookworm "$work/apt" "$work/os-release" 2>&1); then
  fail "no trixie archive, yet it printed: $out"
fi

((faults == 0)) && echo "debian-archive: every made-up configuration read as it should"
exit $((faults > 0))
