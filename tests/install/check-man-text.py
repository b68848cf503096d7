#!/usr/bin/env python3
"""Checks a man page's text as groff renders it against its source: no lone
backslash (an escape such as \\e written where \\ee was meant prints one), no
space between two Japanese characters that the source did not write (a
source line break inside a Japanese phrase prints as one), and no space
beside 。 or 、 within a line (Japanese sets none there, written or not).

Usage: check-man-text.py SOURCE RENDERED
  SOURCE is the page as groff reads it, RENDERED its text (groff -Tutf8,
  without bold or underline). Prints each fault and exits 1 if there is one."""
import re
import sys


def japanese(c):
    o = ord(c)
    return (0x3000 <= o <= 0x30FF or 0x3400 <= o <= 0x4DBF or 0x4E00 <= o <= 0x9FFF
            or 0xFF00 <= o <= 0xFFEF)


# Escapes that print nothing: break points, joins, font changes, zero-width.
SILENT = re.compile(r"\\[:c&]|\\f(?:\[[^]]*\]|\(..|.)")
PAIR = re.compile(r"(\S) +(?=(\S))")
# Spaces within a line (not its indent) that touch a Japanese full stop or comma.
PUNCTUATION_SPACE = re.compile(r"[。、] +(?=\S)|(?<=\S) +[。、]")


def written_pairs(source):
    """Each pair of Japanese characters that a source line separates by spaces."""
    pairs = set()
    for line in source.splitlines():
        for m in PAIR.finditer(SILENT.sub("", line)):
            if japanese(m[1]) and japanese(m[2]):
                pairs.add((m[1], m[2]))
    return pairs


def faults(source, rendered):
    written = written_pairs(source)
    found = []
    for number, line in enumerate(rendered.splitlines(), 1):
        # A backslash stands for itself only before the name of a code (\e,
        # \xFF, \t); before anything else it is what is left of an escape.
        for m in re.finditer(r"\\(?![A-Za-z])", line):
            found.append(f"line {number}: a lone backslash at column {m.start() + 1}: {line.strip()}")
        for m in PAIR.finditer(line):
            if japanese(m[1]) and japanese(m[2]) and (m[1], m[2]) not in written:
                found.append(f"line {number}: a space the source did not write between "
                             f"{m[1]} and {m[2]}: {line.strip()}")
        for m in PUNCTUATION_SPACE.finditer(line):
            found.append(f"line {number}: a space beside {m[0].strip()} at column {m.start() + 1}: "
                         f"{line.strip()}")
    return found


def main(source_path, rendered_path):
    with open(source_path, encoding="utf-8") as f:
        source = f.read()
    with open(rendered_path, encoding="utf-8") as f:
        rendered = f.read()
    found = faults(source, rendered)
    for fault in found:
        print(f"{source_path}: {fault}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
