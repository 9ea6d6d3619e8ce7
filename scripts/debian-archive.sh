#!/usr/bin/env bash
# Prints the Debian bookworm archive that this machine's apt is configured
# with, one "URI SUITE" line per suite of the bookworm family (bookworm itself
# first, then bookworm-updates, bookworm-security, ...), read from
# /etc/apt/sources.list and /etc/apt/sources.list.d/ in both the one-line and
# the deb822 format. The clean chroot is made from the same archive as the
# machine, so the repository names no archive of its own.
#   usage: scripts/debian-archive.sh [SOURCES_DIR]   (default /etc/apt)
set -euo pipefail
dir=${1:-/etc/apt}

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
} | awk '$2 ~ /^bookworm($|-)/ { sub(/\/$/, "", $1); print ($2 == "bookworm" ? 0 : 1), $1, $2 }' |
  sort -s -k1,1n | cut -d' ' -f2- | awk '!seen[$0]++')
if ! grep -q ' bookworm$' <<< "$entries"; then
  echo "no Debian bookworm archive in $dir/sources.list or $dir/sources.list.d/" >&2
  exit 1
fi
echo "$entries"
