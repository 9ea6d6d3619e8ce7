# Sourced: what a Qt prefix was built with, and from which sources.

# qt_features_hold PREFIX LIST: every feature of the comma-separated LIST
# ("-" for none; "!name" for "not built with name") is as the prefix's
# qt*-config headers say.
qt_features_hold() {
  local prefix=$1 list=$2 feature want value
  [[ $list == - ]] && return 0
  for feature in ${list//,/ }; do
    want=1
    [[ $feature == !* ]] && { want=-1; feature=${feature#!}; }
    value=$(grep -rhs "^#define QT_FEATURE_$feature " "$prefix"/include/QtCore "$prefix"/include/QtGui \
              "$prefix"/include/QtWidgets | awk '{ print $3 }' | sort -u | head -n1)
    [[ ${value:--1} == "$want" ]] || return 1
  done
}

# qt_built_from PREFIX PACKAGE: the Debian version of the source package
# PACKAGE (qt6-base, libjpeg-turbo) the prefix was built from, without an
# epoch: from the record `make qt-mingw` writes into it (BUILT-FROM.txt), or
# for a prefix made by hand before that, from its RECIPE.md ("`qt6-base`
# (6.4.2+dfsg-10)").
qt_built_from() {
  local prefix=$1 package=$2 version=
  if [[ -f $prefix/BUILT-FROM.txt ]]; then
    version=$(sed -n "s/^source $package \([^ ]*\)$/\1/p" "$prefix/BUILT-FROM.txt")
  elif [[ -f $prefix/RECIPE.md ]]; then
    version=$(grep -o "\`$package\` ([^)]*)" "$prefix/RECIPE.md" | head -n1 | sed 's/.*(\(.*\))/\1/')
  fi
  echo "${version#*:}"
}

# qt_core_package: the installed Debian package of the host's QtCore
# library, whose name follows the release (libqt6core6t64 from Debian 13
# on, after the 64-bit time_t transition; libqt6core6 before).
qt_core_package() {
  local package
  for package in libqt6core6t64 libqt6core6; do
    if [[ $(dpkg-query -W -f '${Status}' "$package" 2> /dev/null) == "install ok installed" ]]; then
      echo "$package"
      return 0
    fi
  done
  return 1
}
