#!/usr/bin/env python3
"""Zips a folder so that the same files give the same zip, byte for byte.

    windows-zip.py ZIP FOLDER

The entries are the folder's files (no directory entries), named with the
folder's own name in front, in byte order of their names; each carries the
time SOURCE_DATE_EPOCH (UTC; 1980-01-01 when unset), the attributes of a
plain file as Windows writes them and no extra fields (no owner, no Unix
times or permissions), compressed with zlib at its best level. What the
build machine's clock, time zone, umask, locale and directory order are
leaves no trace.
"""
import os
import sys
import time
import zipfile


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: windows-zip.py ZIP FOLDER", file=sys.stderr)
        return 2
    target, folder = sys.argv[1], os.path.normpath(sys.argv[2])
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # The zip format starts in 1980 and counts two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for root, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            names.append(os.path.relpath(path, os.path.dirname(folder)).replace(os.sep, "/"))
    names.sort(key=lambda n: n.encode("utf-8"))
    partial = target + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.create_system = 0  # MS-DOS: attributes only, no Unix mode
            entry.external_attr = 0x20  # FILE_ATTRIBUTE_ARCHIVE, as Windows' own zips have
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(os.path.dirname(folder), name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
