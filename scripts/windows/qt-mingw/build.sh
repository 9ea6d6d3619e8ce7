#!/usr/bin/env bash
# Builds the Qt for MinGW that the Windows build links against: Qt 6 (Core,
# Gui, Widgets, the windows platform plugin, the Windows styles) and a static
# libjpeg-turbo, for 64-bit Windows, from the Debian source packages of the
# Qt and libjpeg-turbo installed on this machine (so that their Debian
# copyright files are the notices of the same sources), with Debian's
# patches applied and scripts/windows/qt-mingw/qt-mingw-no-opengl-no-wintab.patch on
# top, every feature the game does not use off, stripped. PREFIX/BUILT-FROM.txt
# records what it was built from: the exact source package versions, the
# patch, the configure lines and the toolchain.
#
#   scripts/windows/qt-mingw/build.sh PREFIX [WORK_DIR] [STEP...]
#
# STEPs, in order (all when none is named): sources (apt-source.sh), attributions (checks
# third-party-notices against the sources), patch, configure, build,
# install, jpeg, record. The steps run under nice; JOBS (default 2) limits the
# compiler. About an hour on 2 cores.
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 PREFIX [WORK_DIR] [STEP...]" >&2; exit 2; }
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
work=$(mkdir -p "${2:-$prefix.work}" && cd "${2:-$prefix.work}" && pwd)
shift $(($# >= 2 ? 2 : 1))
steps=("$@")
[[ ${#steps[@]} -gt 0 ]] || steps=(sources attributions patch configure build install jpeg record)
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-2}
patch_file=$here/qt-mingw-no-opengl-no-wintab.patch
# The notices of the code of others inside Qt, which the Windows zip carries.
notices=$(cd "$here/../../.." && pwd)/third-party-notices

fail() { echo "qt-mingw: $*" >&2; exit 1; }
# The Debian source package and version an installed package was built from.
source_of() { dpkg-query -W -f '${source:Package}=${source:Version}' "$1"; }
# shellcheck source=scripts/windows/qt-mingw/features.sh
source "$here/features.sh"
qt_package=$(qt_core_package) || fail "no QtCore library of the host installed (libqt6core6t64 or libqt6core6): run make deps"
qt_source=$(source_of "$qt_package")
jpeg_source=$(source_of libjpeg62-turbo)
qt_dir=$work/src/qt6-base-$(v=${qt_source#*=}; v=${v#*:}; echo "${v%-*}")
jpeg_dir=$work/src/libjpeg-turbo-$(v=${jpeg_source#*=}; v=${v#*:}; echo "${v%-*}")

# Every feature the game does not use is off: no network, SQL, printing,
# D-Bus, OpenGL, Vulkan; no MIME database (the game opens no files), no
# Markdown; the image formats as plugins are not built (the About picture is
# decoded by the game's own libjpeg); no FreeType, as Windows draws the text
# itself. The DLLs get the stack protector and the checked string functions
# that the game has, with GCC's libssp linked into each, so that the folder
# needs no libssp-0.dll. The timestamps and build paths of the
# DLLs are left out, so that two builds in two folders make the same files.
hardening="-fstack-protector-strong -D_FORTIFY_SOURCE=2"
# CMake's own list for MinGW, and libssp last so that it serves every object.
windows_libraries="-lkernel32 -luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32 -l:libssp.a"
qt_configure=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF
  -DFEATURE_mimetype_database=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_imageformatplugin=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  "-DCMAKE_C_FLAGS=-ffile-prefix-map=$work=. $hardening"
  "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$work=. $hardening"
  "-DCMAKE_C_STANDARD_LIBRARIES=$windows_libraries" "-DCMAKE_CXX_STANDARD_LIBRARIES=$windows_libraries"
  -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-insert-timestamp -DCMAKE_MODULE_LINKER_FLAGS=-Wl,--no-insert-timestamp
  -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp
)
jpeg_configure=(
  -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw.cmake"
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DWITH_SIMD=OFF
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF
  "-DCMAKE_C_FLAGS=-ffile-prefix-map=$work=. $hardening" -DCMAKE_EXE_LINKER_FLAGS=-Wl,--no-insert-timestamp
)

for step in "${steps[@]}"; do
  echo "qt-mingw: $step"
  case $step in
    sources)
      rm -rf "$work/src"
      "$here/apt-source.sh" "$work/apt" "$work/src" "$qt_source" "$jpeg_source"
      [[ -d $qt_dir && -d $jpeg_dir ]] || fail "apt-get source made no $qt_dir and $jpeg_dir"
      ;;
    attributions)
      python3 "$here/attributions.py" "$qt_dir" "$work/third-party" > /dev/null
      diff -r "$notices" "$work/third-party" > /dev/null ||
        fail "third-party-notices is not what $qt_source says: run $here/attributions.py $qt_dir $notices"
      ;;
    patch)
      # Made for qt6-base 6.4.2: another Qt may need other mending, or none.
      if (cd "$qt_dir" && patch -p1 -R --dry-run --silent < "$patch_file" > /dev/null 2>&1); then
        echo "qt-mingw: $(basename "$patch_file") is already applied in $qt_dir"
      elif ! report=$(cd "$qt_dir" && patch -p1 --forward --dry-run < "$patch_file" 2>&1); then
        echo "$report" >&2
        fail "$(basename "$patch_file") was made for qt6-base 6.4.2 and does not apply to $qt_source (above, what patch says):" \
             "the Windows platform plugin of this Qt has to be mended anew for a build without OpenGL, Direct2D and the WinTab headers" \
             "(docs/windows.md says what the patch does), or built without the patch if it needs none"
      else
        (cd "$qt_dir" && patch -p1 --forward < "$patch_file")
      fi
      ;;
    configure)
      cp "$here/mingw.cmake" "$prefix/mingw.cmake"
      rm -rf "$work/qt-build"
      nice -n 19 cmake -S "$qt_dir" -B "$work/qt-build" "${qt_configure[@]}"
      ;;
    build)
      nice -n 19 ninja -C "$work/qt-build" -j "$jobs"
      ;;
    install)
      ninja -C "$work/qt-build" install
      ;;
    jpeg)
      rm -rf "$work/jpeg-build"
      nice -n 19 cmake -S "$jpeg_dir" -B "$work/jpeg-build" "${jpeg_configure[@]}"
      nice -n 19 ninja -C "$work/jpeg-build" -j "$jobs" install
      ;;
    record)
      # The DLLs without their symbols (the build keeps them; the exports
      # are a table of their own) and with the time stamp of the sources.
      epoch=$(stat -c %Y "$qt_dir/debian/changelog")
      find "$prefix/bin" "$prefix/plugins" -name '*.dll' -print0 |
        xargs -0 env SOURCE_DATE_EPOCH="$epoch" x86_64-w64-mingw32-strip --strip-all
      cp "$patch_file" "$prefix/"
      toolchain=$(dpkg-query -W -f '${Package} ${Version}\n' g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime \
                    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev)
      {
        echo "source ${qt_source/=/ }"
        echo "source ${jpeg_source/=/ }"
        echo "patch $(basename "$patch_file") sha256 $(sha256sum < "$patch_file" | cut -d' ' -f1)"
        echo "toolchain $(x86_64-w64-mingw32-g++-posix --version | head -n1)"
        sed 's/^/package /' <<< "$toolchain"
        # Folder names left out, so that two builds record the same.
        qt_line=${qt_configure[*]//$work/WORK}
        jpeg_line=${jpeg_configure[*]//$work/WORK}
        echo "configure qt cmake -S qt6-base -B build ${qt_line//$prefix/PREFIX}"
        echo "configure jpeg cmake -S libjpeg-turbo -B build ${jpeg_line//$prefix/PREFIX}"
      } > "$prefix/BUILT-FROM.txt"
      cat "$prefix/BUILT-FROM.txt"
      ;;
    *) fail "unknown step $step" ;;
  esac
done
