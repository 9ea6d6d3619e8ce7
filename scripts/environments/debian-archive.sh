#!/usr/bin/env bash
# Prints the Debian archive that this machine's apt is configured with, for
# RELEASE (by default this machine's own release), one "URI SUITE" line per
# suite of its family: RELEASE itself first, then RELEASE-updates,
# RELEASE-security, ... as the machine has them for its own release. The
# lines are read from /etc/apt/sources.list and /etc/apt/sources.list.d/ in
# both the one-line and the deb822 format, and the machine's suites renamed,
# so a chroot of the same or of another release comes from the same archive
# as the machine: the repository names no archive of its own.
#   usage: scripts/environments/debian-archive.sh [RELEASE [SOURCES_DIR [OS_RELEASE]]]
set -euo pipefail
release=${1:-}
dir=${2:-/etc/apt}
os_release=${3:-/etc/os-release}
own=$(. "$os_release" && echo "${VERSION_CODENAME:-}")
[[ -n $own ]] || { echo "$os_release names no release (VERSION_CODENAME)" >&2; exit 1; }
release=${release:-$own}

entries=$({
  for file in "$dir"/sources.list "$dir"/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    # deb [options] URI SUITE COMPONENT...
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 4 { print $2, $3 }'
  done
  for file in "$dir"/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # Paragraphs of "Field: value"; a paragraph with Enabled: no is off.
    awk '
      function flush(   n, m, i, j, u, s) {
        if (types ~ /(^| )deb( |$)/ && enabled != "no") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
        }
        types = uris = suites = enabled = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      { field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "uris") uris = $0
        else if (field == "suites") suites = $0
        else if (field == "enabled") enabled = tolower($0) }
      END { flush() }' "$file"
  done
} | awk -v own="$own" -v release="$release" '
    $2 == own || index($2, own "-") == 1 {
      sub(/\/$/, "", $1)
      suite = release substr($2, length(own) + 1)
      print ($2 == own ? 0 : 1), $1, suite
    }' | sort -s -k1,1n | cut -d' ' -f2- | awk '!seen[$0]++')
if ! grep -q " $release\$" <<< "$entries"; then
  echo "no Debian $own archive in $dir/sources.list or $dir/sources.list.d/ to take $release from" >&2
  exit 1
fi
echo "$entries"
