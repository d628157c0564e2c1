"""Writers for the Windows image files of the resource scripts: BMP, ICO and CUR.

Pictures are lists of rows of (r, g, b) tuples, top row first; None marks a transparent pixel
(icons and cursors only). Only palette formats are written (1, 4 and 8 bits per pixel), each with
a fixed palette, so the files are byte-stable from run to run.
"""
import struct

# The 16 colours of the standard VGA palette, in the order that 4-bit bitmaps use.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def palette256():
    """VGA16 first, then a 6x6x6 colour cube, then greys: 16 + 216 + 24 = 256 entries."""
    pal = list(VGA16)
    steps = [0x00, 0x33, 0x66, 0x99, 0xCC, 0xFF]
    for r in steps:
        for g in steps:
            for b in steps:
                pal.append((r, g, b))
    for i in range(24):
        v = 8 + i * 10
        pal.append((v, v, v))
    assert len(pal) == 256
    return pal


def _nearest(pal, rgb, cache):
    if rgb in cache:
        return cache[rgb]
    best = min(range(len(pal)),
               key=lambda i: (pal[i][0] - rgb[0]) ** 2 + (pal[i][1] - rgb[1]) ** 2 + (pal[i][2] - rgb[2]) ** 2)
    cache[rgb] = best
    return best


def _pack_rows(indices, width, bpp):
    """Bottom-up rows of palette indices packed at bpp bits, each row padded to 4 bytes."""
    out = bytearray()
    for row in reversed(indices):
        bits = 0
        nbits = 0
        line = bytearray()
        for x in range(width):
            bits = (bits << bpp) | row[x]
            nbits += bpp
            if nbits == 8:
                line.append(bits)
                bits = 0
                nbits = 0
        if nbits:
            line.append(bits << (8 - nbits))
        while len(line) % 4:
            line.append(0)
        out += line
    return bytes(out)


def _index(picture, pal, fill):
    cache = {}
    return [[_nearest(pal, fill if p is None else p, cache) for p in row] for row in picture]


def _info_header(width, height, bpp, ncolors, image_size):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bpp, 0, image_size, 0, 0, ncolors, 0)


def _palette_bytes(pal):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)


def bmp(picture, bpp):
    """A bitmap file of the picture at 4 or 8 bits per pixel."""
    height = len(picture)
    width = len(picture[0])
    pal = VGA16 if bpp == 4 else palette256()
    bits = _pack_rows(_index(picture, pal, (0, 0, 0)), width, bpp)
    header = _info_header(width, height, bpp, len(pal), len(bits))
    offset = 14 + len(header) + 4 * len(pal)
    return struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset) + header + _palette_bytes(pal) + bits


def _and_mask(picture):
    width = len(picture[0])
    return _pack_rows([[1 if p is None else 0 for p in row] for row in picture], width, 1)


def _icon_image(picture, bpp):
    height = len(picture)
    width = len(picture[0])
    pal = VGA16 if bpp == 4 else palette256()
    xor = _pack_rows(_index(picture, pal, (0, 0, 0)), width, bpp)
    mask = _and_mask(picture)
    header = _info_header(width, height * 2, bpp, 0, len(xor) + len(mask))
    return header + _palette_bytes(pal) + xor + mask


def ico(images):
    """An icon file; images is a list of (picture, bits per pixel)."""
    data = []
    for picture, bpp in images:
        data.append((len(picture[0]), len(picture), bpp, _icon_image(picture, bpp)))
    out = struct.pack('<HHH', 0, 1, len(data))
    offset = 6 + 16 * len(data)
    for width, height, bpp, blob in data:
        colors = 16 if bpp == 4 else 0
        out += struct.pack('<BBBBHHII', width, height, colors, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    return out + b''.join(d[3] for d in data)


def cur(picture, hotspot):
    """A monochrome cursor file. Pixels: None transparent, black or white; hotspot (x, y)."""
    height = len(picture)
    width = len(picture[0])
    pal = [(0, 0, 0), (0xFF, 0xFF, 0xFF)]
    xor = _pack_rows([[0 if p is None or p == (0, 0, 0) else 1 for p in row] for row in picture], width, 1)
    mask = _and_mask(picture)
    blob = _info_header(width, height * 2, 1, 0, len(xor) + len(mask)) + _palette_bytes(pal) + xor + mask
    return (struct.pack('<HHH', 0, 2, 1)
            + struct.pack('<BBBBHHII', width, height, 0, 0, hotspot[0], hotspot[1], len(blob), 22) + blob)
