#!/usr/bin/env python3
"""Turns a pixel-art text grid into a Windows .ico or .bmp file.

    make_images.py SOURCE.txt OUTPUT.ico   every image, 16 colours, 4 bpp + mask
    make_images.py SOURCE.txt OUTPUT.bmp   its single image, 24 bpp

A source holds legend lines "X RRGGBB [name]" or "X transparent" (one
character per colour), then one or more blocks "image WxH" followed by H rows
of W legend characters. '#' starts a comment line. The pictures live as text
so that a review can see what changed; only the standard library is used.
"""
import os
import struct
import sys


class SourceError(Exception):
    pass


def parse(path):
    legend, images = {}, []
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    i = 0
    while i < len(lines):
        where = f'{path}:{i + 1}'
        words = lines[i].split()
        i += 1
        if not words or words[0].startswith('#'):
            continue
        if words[0] == 'image':
            try:
                w, h = (int(n) for n in words[1].lower().split('x'))
            except (IndexError, ValueError):
                raise SourceError(f'{where}: expected "image WxH"')
            if not (0 < w <= 256 and 0 < h <= 256):
                raise SourceError(f'{where}: size {w}x{h} outside 1..256')
            rows = lines[i:i + h]
            for n, row in enumerate(rows):
                if len(row) != w:
                    raise SourceError(f'{path}:{i + n + 1}: row is {len(row)} '
                                      f'pixels wide, expected {w}')
                bad = set(row) - legend.keys()
                if bad:
                    raise SourceError(f'{path}:{i + n + 1}: characters not in '
                                      f'the legend: {"".join(sorted(bad))}')
            if len(rows) != h:
                raise SourceError(f'{where}: image has {len(rows)} rows, expected {h}')
            images.append((w, h, rows))
            i += h
        elif len(words[0]) == 1 and len(words) >= 2:
            if words[1] == 'transparent':
                legend[words[0]] = None
            else:
                try:
                    legend[words[0]] = bytes.fromhex(words[1])
                except ValueError:
                    legend[words[0]] = b''
                if len(legend[words[0]]) != 3:
                    raise SourceError(f'{where}: colour must be RRGGBB')
        else:
            raise SourceError(f'{where}: neither a legend line nor "image WxH"')
    if not images:
        raise SourceError(f'{path}: no image')
    return legend, images


def padded(row_bytes):
    """Bitmap rows are stored bottom-up, each padded to 4 bytes."""
    return row_bytes + b'\0' * (-len(row_bytes) % 4)


def pack_bits(values, bits):
    """Packs small integers MSB-first, as DIBs want them."""
    out, acc, n = bytearray(), 0, 0
    for v in values:
        acc, n = (acc << bits) | v, n + bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def ico(legend, images):
    colours = [c for c in legend.values() if c is not None]
    if len(colours) > 16:
        raise SourceError(f'an icon takes at most 16 colours, the legend has {len(colours)}')
    index = {ch: (colours.index(c) if c is not None else 0) for ch, c in legend.items()}
    palette = b''.join(bytes((c[2], c[1], c[0], 0)) for c in colours)
    palette += b'\0' * (64 - len(palette))
    bodies = []
    for w, h, rows in images:
        xor = b''.join(padded(pack_bits([index[ch] for ch in r], 4)) for r in reversed(rows))
        mask = b''.join(padded(pack_bits([legend[ch] is None for ch in r], 1))
                        for r in reversed(rows))
        # An icon's header gives twice the height: colour image plus mask.
        header = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 4, 0,
                             len(xor) + len(mask), 0, 0, 16, 0)
        bodies.append(header + palette + xor + mask)
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (w, h, _), body in zip(images, bodies):
        out += struct.pack('<BBBBHHII', w % 256, h % 256, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    return out + b''.join(bodies)


def bmp(legend, images):
    if len(images) != 1:
        raise SourceError(f'a bitmap takes one image, the source has {len(images)}')
    w, h, rows = images[0]
    if any(c is None for c in legend.values()):
        raise SourceError('a bitmap has no transparency; give every legend entry a colour')
    pixels = b''.join(padded(b''.join(legend[ch][::-1] for ch in r)) for r in reversed(rows))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def main(argv):
    if len(argv) != 3 or not argv[2].lower().endswith(('.ico', '.bmp')):
        sys.exit('usage: make_images.py SOURCE.txt OUTPUT.ico|OUTPUT.bmp')
    source, target = argv[1], argv[2]
    try:
        legend, images = parse(source)
        data = (ico if target.lower().endswith('.ico') else bmp)(legend, images)
    except (OSError, SourceError) as e:
        sys.exit(f'make_images.py: {e}')
    # Write beside the target and rename, so a failed run leaves no half file.
    temp = target + '.tmp'
    with open(temp, 'wb') as f:
        f.write(data)
    os.replace(temp, target)


if __name__ == '__main__':
    main(sys.argv)
