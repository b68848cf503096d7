#!/usr/bin/env python3
"""Writes a UTF-8 text as Notepad on every Windows version reads it: with a
byte-order mark (older Notepads otherwise take it for the ANSI code page) and
CRLF line ends (older Notepads show LF-only files as one line)."""
import sys


def main(source, target):
    with open(source, encoding="utf-8", newline="") as f:
        text = f.read().replace("\r\n", "\n")
    with open(target, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
