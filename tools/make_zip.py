#!/usr/bin/env python3
"""Zips one folder the same way every time, so the same files give the same
bytes: entries sorted, every time SOURCE_DATE_EPOCH, fixed permissions, the
folder itself as the first entry.

Usage: make_zip.py OUT.zip PARENT FOLDER  (zips PARENT/FOLDER as FOLDER/)"""
import os
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01, the earliest time a zip entry can hold


def entry(name, date_time, mode):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = 3  # Unix, so the permissions below are read
    info.external_attr = mode << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def main(out, parent, folder):
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    date_time = time.gmtime(max(epoch, ZIP_EPOCH))[:6]
    top = os.path.join(parent, folder)
    files = sorted(
        os.path.relpath(os.path.join(d, f), parent).replace(os.sep, "/")
        for d, _, names in os.walk(top)
        for f in names
    )
    partial = out + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        directory = entry(folder + "/", date_time, 0o40755)
        directory.external_attr |= 0x10  # the MS-DOS directory flag
        z.writestr(directory, b"")
        for name in files:
            path = os.path.join(parent, name)
            mode = 0o100755 if os.access(path, os.X_OK) else 0o100644
            with open(path, "rb") as f:
                z.writestr(entry(name, date_time, mode), f.read(), compresslevel=9)
    os.replace(partial, out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
