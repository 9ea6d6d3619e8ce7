#!/usr/bin/env python3
"""The third-party code inside the Qt DLLs and tarvol.exe, from Qt's sources.

    attributions.py QT_SOURCE OUT_DIR

Reads Qt's own attribution files (qt_attribution.json) in the qt6-base
sources that the Qt for MinGW is built from, and writes OUT_DIR/components.tsv
and one notice per component, OUT_DIR/ID.txt (its name, what Qt uses it for,
its copyright and the full text of its licence, as Qt's sources give them).
The project keeps the result in third-party-notices/, so that a
build needs no Qt sources; `make qt-mingw` runs this again and the build
stops when the kept copy is not what the sources say.

components.tsv names the source package and version it was made from on
its first line ("# from qt6-base 6.4.2+dfsg-10"), then has one line per component that a Windows build of Qt can
hold, with tab-separated fields:
  id        the attribution's Id
  binary    the file of the Windows folder that holds it
  features  the Qt features it comes with (comma-separated; "!" for "not";
            "-" for always), read from the prefix's qt*-config headers
  evidence  what shows it in the binary: "string:TEXT", "section:NAME", or
            "-" where nothing but its code is left
  credit    the sentence its licence asks for in the documentation, or "-"
  name      its name

Which binary a component lands in, with which features, and what shows it
are not in the attribution files: they are the table below, from Qt's CMake
files for Windows. An attribution that the table does not place, and is not
named as left out of a Windows build, stops the script.
"""
import json
import os
import sys

FREETYPE_CREDIT = ("Portions of this software are copyright (c) 2022 The FreeType Project (www.freetype.org). "
                   "All rights reserved.")

# Id: (binary, features, evidence, credit)
PLACED = {
    "blake2": ("Qt6Core.dll", "-", "-", "-"),
    "doubleconversion": ("Qt6Core.dll", "doubleconversion,!system_doubleconversion", "-", "-"),
    "easing": ("Qt6Core.dll", "-", "-", "-"),
    "md4": ("Qt6Core.dll", "-", "-", "-"),
    "md5": ("Qt6Core.dll", "-", "-", "-"),
    "pcre2": ("Qt6Core.dll", "regularexpression,!system_pcre2", "string:PCRE2_MATCH_INVALID_UTF", "-"),
    "pcre2-sljit": ("Qt6Core.dll", "regularexpression,!system_pcre2", "-", "-"),
    "rfc6234": ("Qt6Core.dll", "-", "-", "-"),
    "sha1": ("Qt6Core.dll", "-", "-", "-"),
    "sha3_endian": ("Qt6Core.dll", "-", "-", "-"),
    "sha3_keccak": ("Qt6Core.dll", "-", "-", "-"),
    "siphash": ("Qt6Core.dll", "-", "-", "-"),
    "tinycbor": ("Qt6Core.dll", "-", "-", "-"),
    "unicode-character-database": ("Qt6Core.dll", "-", "-", "-"),
    "unicode-cldr": ("Qt6Core.dll", "-", "-", "-"),
    "zlib": ("Qt6Core.dll", "!system_zlib", "string:inflate 1.", "-"),
    "freetype": ("Qt6Gui.dll", "freetype,!system_freetype", "string:FREETYPE_PROPERTIES", FREETYPE_CREDIT),
    "freetype-zlib": ("Qt6Gui.dll", "freetype,!system_freetype", "-", "-"),
    "freetype-bdf": ("Qt6Gui.dll", "freetype,!system_freetype", "-", "-"),
    "freetype-pcf": ("Qt6Gui.dll", "freetype,!system_freetype", "-", "-"),
    # FreeType's own code, so under its licence's credit even without FreeType.
    "grayraster": ("Qt6Gui.dll", "-", "-", FREETYPE_CREDIT),
    "harfbuzz-ng": ("Qt6Gui.dll", "harfbuzz,!system_harfbuzz", "string:HB_OPTIONS", "-"),
    "icc-sRGB-color-profile": ("Qt6Gui.dll", "-", "string:Copyright International Color Consortium", "-"),
    "libpng": ("Qt6Gui.dll", "png,!system_png", "string:libpng version", "-"),
    "md4c": ("Qt6Gui.dll", "textmarkdownreader", "-", "-"),
    "aglfn": ("Qt6Gui.dll", "pdf", "-", "-"),
    "smooth-scaling-algorithm": ("Qt6Gui.dll", "-", "-", "-"),
    "xserverhelper": ("Qt6Gui.dll", "-", "-", "-"),
    "webgradients": ("Qt6Gui.dll", "-", "-", "-"),
}

# Not in a Windows build of Core, Gui, Widgets and their two plugins; nor is
# any of Vulkan's components (VULKAN_PREFIX).
LEFT_OUT = {
    "android-native-style", "android-gradle-wrapper", "forkfd",
    "libjpeg", "libpsl", "psl", "pixman", "vera_font", "dejayvu", "xcb-xinput", "qeventdispatcher_cf",
    "libdbus-1-headers", "opengl-headers", "opengl-es2-headers", "cocoa-platform-plugin", "valgrind", "cycle",
    "linuxperf", "kwin", "wintab",
}
VULKAN_PREFIX = "vulkan"

# Code with no attribution file: the MIME database that Qt Core embeds, and
# Qt's entry point, which CMake links statically into every Qt program.
EXTRA = [
    {
        "Id": "mimetype-database", "Name": "freedesktop.org shared MIME-info database",
        "QtUsage": "Embedded in Qt Core (QMimeDatabase), compressed, when built with the mimetype-database feature.",
        # The comment in the file that says whose it is and under which licence.
        "copyright_from": ("<!--\nThe freedesktop.org shared MIME database", "-->"),
        "LicenseId": "GPL-2.0-or-later",
        "path": "src/corelib/mimetypes/mime/packages/freedesktop.org.xml",
        "licence_files": ["LICENSES/GPL-2.0-or-later.txt"],
        "placed": ("Qt6Core.dll", "mimetype_database", "section:.qtmimedatabase", "-"),
    },
    {
        "Id": "qt-entrypoint", "Name": "Qt's entry point for Windows (QtEntryPoint)",
        "QtUsage": "Linked statically into the program: WinMain, which calls the program's main().",
        "copyright_from": ("// Copyright", "\n#"),
        "LicenseId": "BSD-3-Clause",
        "path": "src/entrypoint/qtentrypoint_win.cpp",
        "licence_files": ["LICENSES/BSD-3-Clause.txt"],
        "placed": ("tarvol.exe", "-", "-", "-"),
    },
]


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: attributions.py QT_SOURCE OUT_DIR", file=sys.stderr)
        return 2
    source, out = sys.argv[1], sys.argv[2]
    entries = []
    for root, dirs, files in os.walk(os.path.join(source, "src")):
        dirs.sort()
        if "qt_attribution.json" not in files:
            continue
        path = os.path.join(root, "qt_attribution.json")
        with open(path, encoding="utf-8") as handle:
            data = json.loads(handle.read(), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            entry["dir"] = root
            entries.append(entry)
    gradients = os.path.join(source, "util/gradientgen/qt_attribution.json")
    with open(gradients, encoding="utf-8") as handle:
        for entry in json.loads(handle.read(), strict=False):
            entry["dir"] = os.path.dirname(gradients)
            entries.append(entry)

    # "qt6-base (6.4.2+dfsg-10) unstable; ...": the sources' own package and version.
    with open(os.path.join(source, "debian/changelog"), encoding="utf-8") as changelog:
        name, version = changelog.readline().split()[:2]
    package = f"{name} {version.strip('()')}"
    os.makedirs(out, exist_ok=True)
    rows = []
    unplaced = []
    for entry in entries:
        ident = entry["Id"]
        if ident in LEFT_OUT or ident.lower().startswith(VULKAN_PREFIX):
            continue
        if ident not in PLACED:
            unplaced.append(f"{ident} ({os.path.relpath(entry['dir'], source)})")
            continue
        files = entry.get("LicenseFile") or []
        files = [f.strip() for f in (files.split(",") if isinstance(files, str) else files) if f.strip()]
        entry["licence_paths"] = [os.path.join(entry["dir"], f) for f in files]
        entry["placed"] = PLACED[ident]
        rows.append(entry)
    for entry in EXTRA:
        entry = dict(entry)
        with open(os.path.join(source, entry["path"]), encoding="utf-8") as handle:
            text = handle.read()
        begin, end = entry["copyright_from"]
        start = text.find(begin)
        if start < 0:
            print(f"attributions.py: no notice in {entry['path']}", file=sys.stderr)
            return 1
        entry["Copyright"] = text[start:text.find(end, start + len(begin))].removeprefix("<!--").strip()
        entry["licence_paths"] = [os.path.join(source, f) for f in entry["licence_files"]]
        rows.append(entry)
    if unplaced:
        print("attributions.py: not placed in a binary: " + ", ".join(unplaced), file=sys.stderr)
        return 1
    missing = sorted(set(PLACED) - {row["Id"] for row in rows})
    if missing:
        print("attributions.py: no attribution for " + ", ".join(missing), file=sys.stderr)
        return 1

    rows.sort(key=lambda row: (row["placed"][0], row["Id"]))
    with open(os.path.join(out, "components.tsv"), "w", encoding="utf-8") as table:
        table.write(f"# from {package}\n# id\tbinary\tfeatures\tevidence\tcredit\tname\n")
        for row in rows:
            binary, features, evidence, credit = row["placed"]
            table.write("\t".join([row["Id"], binary, features, evidence, credit, row["Name"]]) + "\n")
            with open(os.path.join(out, row["Id"] + ".txt"), "w", encoding="utf-8") as notice:
                notice.write(f"{row['Name']}\n\n")
                notice.write(f"In {binary}. {row.get('QtUsage', '').strip()}\n\n")
                notice.write(row.get("Copyright", "").strip() + "\n\n")
                licence = row.get("LicenseId")
                notice.write(f"Licence: {licence if licence not in (None, 'None') else 'none (public domain)'}\n")
                for path in row["licence_paths"]:
                    with open(path, encoding="utf-8", errors="replace") as text:
                        notice.write("\n" + "-" * 72 + "\n" + text.read().strip() + "\n")
    print(f"attributions.py: {len(rows)} components in {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
