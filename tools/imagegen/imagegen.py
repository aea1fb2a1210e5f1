#!/usr/bin/env python3
"""Draws Quillet's toolbar bitmaps and icons into app/res/images.

Run by hand after changing a picture; the files it writes are committed, so the build
needs nothing of this. `--preview DIR` also writes each file enlarged as PNG. The
program icon's pictures also go, as PNG with transparency, to the sizes of the
desktop's icon theme (hicolor/quillet-SIZE.png), which the installation puts there.

Toolbar images are 16 by 15 on the classic 16-colour palette with the button face
grey (0xC0C0C0) as background, which the platform maps to the system colours when it
loads them.
"""

import argparse
import os
import struct
import zlib

# The classic 16-colour palette, index order as in every 4-bit Windows bitmap.
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One letter per palette entry; '.' is the background (button face, or transparent
# in icons) and 's' the same grey drawn as a colour.
LETTERS = {
    'k': 0, 'r': 1, 'g': 2, 'o': 3, 'n': 4, 'p': 5, 't': 6, 's': 7,
    'd': 8, 'R': 9, 'G': 10, 'Y': 11, 'B': 12, 'M': 13, 'C': 14, 'w': 15,
}
BACKGROUND = 7
TRANSPARENT = -1

IMAGE_W, IMAGE_H = 16, 15

ART = {
    'new': [
        "................",
        "...kkkkkkk......",
        "...kwwwwwkk.....",
        "...kwwwwwkwk....",
        "...kwwwwwkwwk...",
        "...kwwwwwkkkkk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..",
        "................",
    ],
    'open': [
        "................",
        "................",
        "................",
        ".kkkk...........",
        "kYYYYk..........",
        "kYYYYYkkkkkkk...",
        "kYYYYYYYYYYYk...",
        "kYYYkkkkkkkkkkkk",
        "kYYkYYYYYYYYYYok",
        "kYkYYYYYYYYYYok.",
        "kkYYYYYYYYYYok..",
        "kkooooooooooo...",
        "kkkkkkkkkkkkk...",
        "................",
        "................",
    ],
    'save': [
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knkwwwwwwwwknk.",
        ".knkwwwwwwwwknk.",
        ".knkwddddddwknk.",
        ".knkwwwwwwwwknk.",
        ".knkwddddddwknk.",
        ".knnkkkkkkkknnk.",
        ".knnnnnnnnnnnnk.",
        ".knnkkkkkkkknnk.",
        ".knnkwwnnwwwknk.",
        ".knnkwwnnwwwknk.",
        ".knnkwwnnwwwknk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
    'delete': [
        "................",
        "................",
        "..rR.......rR...",
        "..RRr.....rRR...",
        "...RRr...rRR....",
        "....RRr.rRR.....",
        ".....RRrRR......",
        "......RRR.......",
        ".....RRrRR......",
        "....RRr.rRR.....",
        "...RRr...rRR....",
        "..RRr.....rRR...",
        "..rR.......rR...",
        "................",
        "................",
    ],
    'copy': [
        "................",
        ".kkkkkkkkk......",
        ".kwwwwwwwk......",
        ".kwnnnnnwk......",
        ".kwwwwkkkkkkkkk.",
        ".kwnnnkwwwwwwwk.",
        ".kwwwwkwnnnnnwk.",
        ".kwnnnkwwwwwwwk.",
        ".kwwwwkwnnnnnwk.",
        ".kwnnnkwwwwwwwk.",
        ".kkkkkkwnnnnnwk.",
        "......kwwwwwwwk.",
        "......kwnnnnnwk.",
        "......kwwwwwwwk.",
        "......kkkkkkkkk.",
    ],
    'paste': [
        "....kkkkk.......",
        ".kkkkdwdkkkk....",
        ".kookkkkkook....",
        ".koooooooook....",
        ".koooooooook....",
        ".kooookkkkkkkkk.",
        ".kooookwwwwwwwk.",
        ".kooookwnnnnnwk.",
        ".kooookwwwwwwwk.",
        ".kooookwnnnnnwk.",
        ".kooookwwwwwwwk.",
        ".kooookwnnnnnwk.",
        ".kkkkkkwwwwwwwk.",
        "......kwnnnnnwk.",
        "......kkkkkkkkk.",
    ],
    'undo': [
        "................",
        "................",
        "................",
        ".......nnnn.....",
        ".....nnnnnnnn...",
        "....nnn....nnn..",
        "...nnn......nnn.",
        "...nn........nn.",
        "nnnnnnnn.....nn.",
        ".nnnnnn......nn.",
        "..nnnn......nnn.",
        "...nn......nnn..",
        ".........nnnn...",
        "................",
        "................",
    ],
    'find': [
        "................",
        "...kkkkk........",
        "..kwwCCCk.......",
        ".kwwCCCCCk......",
        ".kwCCCCCCk......",
        ".kCCCCCCCk......",
        ".kCCCCCCCk......",
        ".kCCCCCCCk......",
        "..kCCCCCk.......",
        "...kkkkkkk......",
        ".........kkk....",
        "..........kkk...",
        "...........kkk..",
        "............kk..",
        "................",
    ],
    'pause': [
        "................",
        ".....rrrrrr.....",
        "....rRRRRRRr....",
        "...rRRRRRRRRr...",
        "..rRRwwRRwwRRr..",
        "..rRRwwRRwwRRr..",
        ".rRRRwwRRwwRRRr.",
        ".rRRRwwRRwwRRRr.",
        ".rRRRwwRRwwRRRr.",
        "..rRRwwRRwwRRr..",
        "..rRRwwRRwwRRr..",
        "...rRRRRRRRRr...",
        "....rRRRRRRr....",
        ".....rrrrrr.....",
        "................",
    ],
    'deleteall': [
        ".kkkkkkkkk......",
        ".kwwwwwwwk......",
        ".kwnnnnnwk......",
        ".kwwwwwwwk......",
        ".kwnnnnnwk......",
        ".kwwwwwwwk......",
        ".kwnnnnnwk......",
        ".kwwwwwwRr...rR.",
        ".kwnnnnnRRr.rRR.",
        ".kwwwwwwwRRrRR..",
        ".kwnnnnnwkRRR...",
        ".kwwwwwwwRRrRR..",
        ".kkkkkkkRRr.rRR.",
        "........Rr...rR.",
        "................",
    ],
    'restore': [
        "................",
        "................",
        ".kkkkkkkkkkkkkk.",
        ".knnnnnnnnnnnnk.",
        ".knnnnnnnnwnwnk.",
        ".kkkkkkkkkkkkkk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kwwwwwwwwwwwwk.",
        ".kkkkkkkkkkkkkk.",
        "................",
        "................",
    ],
    'font': [
        "................",
        "................",
        "......kkkk......",
        "......kkkk......",
        ".....kk..kk.....",
        ".....kk..kk.....",
        "....kk....kk....",
        "....kk....kk....",
        "...kkkkkkkkkk...",
        "...kk......kk...",
        "..kk........kk..",
        "..kk........kk..",
        ".kkkk......kkkk.",
        "................",
        "................",
    ],
    'about': [
        "................",
        "......BBBB......",
        ".....BBBBBB.....",
        "....BBn..BBn....",
        "....BBn..BBn....",
        ".........BBn....",
        "........BBn.....",
        ".......BBn......",
        ".......BBn......",
        ".......BBn......",
        "................",
        ".......BBn......",
        ".......BBn......",
        "................",
        "................",
    ],
    'topmost': [
        "................",
        ".....kkkkkk.....",
        ".....kRwRRk.....",
        "......kwRk......",
        "......kwRk......",
        "......kwRk......",
        "......kRRk......",
        ".....kRRRRk.....",
        "....kkkkkkkk....",
        ".......kk.......",
        ".......kk.......",
        ".......dd.......",
        ".......d........",
        ".......d........",
        "................",
    ],
    'fulldrag': [
        "................",
        "k.k.k.k.k.k.....",
        "................",
        "k.........k.....",
        "................",
        "k....kkkkkkkkkkk",
        ".....knnnnnnnnnk",
        "k....kkkkkkkkkkk",
        ".k.k.kwwwwwwwwwk",
        ".....kwwwwwwwwwk",
        ".....kwwwwwwwwwk",
        ".....kwwwwwwwwwk",
        ".....kwwwwwwwwwk",
        ".....kkkkkkkkkkk",
        "................",
    ],
    'snap': [
        "................",
        "..kkkk....kkkk..",
        "..kwwk....kwwk..",
        "..kwwk....kwwk..",
        "..kkkk....kkkk..",
        "..kRRk....kRRk..",
        "..kRRk....kRRk..",
        "..kRRk....kRRk..",
        "..kRRk....kRRk..",
        "..kRRRk..kRRRk..",
        "...kRRRkkRRRk...",
        "....kRRRRRRk....",
        ".....kkkkkk.....",
        "................",
        "................",
    ],
}


def mirrored(rows):
    return [row[::-1] for row in rows]


ART['redo'] = mirrored(ART['undo'])

# Button order of each toolbar resource, separators left out.
MAIN_TOOLBAR = ['new', 'open', 'save', 'delete', 'copy', 'paste', 'undo', 'redo', 'find', 'pause']
MENU_IMAGES = ['deleteall', 'restore', 'font', 'about', 'topmost', 'fulldrag', 'snap']


class Picture:
    """A grid of palette indexes, or RGB triples for 256-colour output."""

    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, value):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = value

    def rect(self, x0, y0, x1, y1, value):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, value)

    def frame(self, x0, y0, x1, y1, value):
        for x in range(x0, x1 + 1):
            self.set(x, y0, value)
            self.set(x, y1, value)
        for y in range(y0, y1 + 1):
            self.set(x0, y, value)
            self.set(x1, y, value)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.set(left + x, top + y, other.pixels[y][x])


def from_art(name):
    rows = ART[name]
    if len(rows) != IMAGE_H or any(len(r) != IMAGE_W for r in rows):
        raise SystemExit(f"picture '{name}' is not {IMAGE_W} by {IMAGE_H}")
    pic = Picture(IMAGE_W, IMAGE_H, BACKGROUND)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                pic.set(x, y, LETTERS[ch])
    return pic


def strip(names, height=IMAGE_H):
    out = Picture(IMAGE_W * len(names), height, BACKGROUND)
    for i, name in enumerate(names):
        out.paste(from_art(name), i * IMAGE_W, 0)
    return out


# ---- Icons ----

# The small images, drawn by hand; '.' is transparent.
SMALL_ICONS = {
    'history': [
        ".....kkkkkk.....",
        ".kkkkksssskkkkk.",
        ".kYookkkkkkoook.",
        ".kYwwwwwwwwwwok.",
        ".kYwwwwwwwwwwok.",
        ".kYwnnnnnnnnwok.",
        ".kYwwwwwwwwwwok.",
        ".kYwnnnnnnnwwok.",
        ".kYwwwwwwwwwwok.",
        ".kYwnnnnnnnnwok.",
        ".kYwwwwwwwwwwok.",
        ".kYwnnnnnwwwwok.",
        ".kYwwwwwwwwwwok.",
        ".kYoooooooooook.",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
    'document': [
        "....kkkk........",
        "kkkkksskkkkk....",
        "kYookkkkoook....",
        "kYwwwwwwwwok....",
        "kYwnnnnnnwok....",
        "kYwwwwwwwwok....",
        "kYwnnnnnkkkkkk..",
        "kYwwwwwwkwwwwkk.",
        "kYwnnnnnkwwwwkwk",
        "kYwwwwwwkwwwwkkk",
        "kYwnnnwwkwnnnnwk",
        "kYwwwwwwkwwwwwwk",
        "kYooooookwnnnnwk",
        "kkkkkkkkkwwwwwwk",
        "........kwnnnwwk",
        "........kkkkkkkk",
    ],
}


def small_icon(name):
    rows = SMALL_ICONS[name]
    if len(rows) != 16 or any(len(r) != 16 for r in rows):
        raise SystemExit(f"icon '{name}' is not 16 by 16")
    pic = Picture(16, 16, TRANSPARENT)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != '.':
                pic.set(x, y, LETTERS[ch])
    return pic


def clipboard(pic, x0, y0, x1, y1, lines):
    """A board with its clip and a sheet of written lines, each (row, length)."""
    k, o, Y, w, n, d, s = (LETTERS[c] for c in 'koYwnds')
    pic.rect(x0, y0, x1, y1, o)
    pic.frame(x0, y0, x1, y1, k)
    for y in range(y0 + 1, y1):
        pic.set(x0 + 1, y, Y)
    px0, py0, px1, py1 = x0 + 3, y0 + 4, x1 - 3, y1 - 3
    pic.rect(px0, py0, px1, py1, w)
    pic.frame(px0, py0, px1, py1, d)
    for y, length in lines:
        pic.rect(px0 + 2, y, px0 + 1 + length, y + 1, n)
    cx = (x0 + x1) // 2
    pic.rect(cx - 5, y0 - 1, cx + 6, y0 + 3, s)
    pic.frame(cx - 5, y0 - 1, cx + 6, y0 + 3, k)
    pic.rect(cx - 4, y0 + 2, cx + 5, y0 + 2, d)
    pic.frame(cx - 1, y0 - 4, cx + 2, y0 - 1, k)


def document(pic, x0, y0, x1, y1, lines):
    """A sheet with its top right corner folded over."""
    k, w, n = (LETTERS[c] for c in 'kwn')
    fold = (x1 - x0) // 3
    pic.rect(x0, y0, x1, y1, w)
    pic.frame(x0, y0, x1, y1, k)
    for i in range(fold + 1):
        for x in range(x1 - fold + i + 1, x1 + 1):
            pic.set(x, y0 + i, TRANSPARENT)
        pic.set(x1 - fold + i, y0 + i, k)
    for y in range(y0, y0 + fold + 1):
        pic.set(x1 - fold, y, k)
    for x in range(x1 - fold, x1 + 1):
        pic.set(x, y0 + fold, k)
    for y, length in lines:
        pic.rect(x0 + 2, y, x0 + 1 + length, y + 1, n)


def icon_history():
    big = Picture(32, 32, TRANSPARENT)
    clipboard(big, 3, 4, 26, 30, [(12, 14), (16, 12), (20, 14), (24, 9)])
    return [small_icon('history'), big]


def icon_document():
    big = Picture(32, 32, TRANSPARENT)
    clipboard(big, 1, 4, 22, 28, [(12, 12), (16, 10), (20, 12)])
    document(big, 16, 13, 30, 31, [(20, 9), (24, 7), (28, 9)])
    return [small_icon('document'), big]


# ---- File writers ----

def bmp_rows(pic, bits, index_of):
    rows = []
    for y in reversed(range(pic.height)):
        line = bytearray()
        acc, count = 0, 0
        for x in range(pic.width):
            acc = (acc << bits) | index_of(pic.pixels[y][x])
            count += bits
            if count == 8:
                line.append(acc)
                acc, count = 0, 0
        if count:
            line.append(acc << (8 - count))
        while len(line) % 4:
            line.append(0)
        rows.append(bytes(line))
    return b''.join(rows)


def info_header(width, height, bits, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, image_size, 2835, 2835,
                       colours, 0)


def palette_bytes(colours):
    return b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in colours)


def write_bmp(path, pic, bits, colours, index_of):
    pixels = bmp_rows(pic, bits, index_of)
    header = info_header(pic.width, pic.height, bits, len(pixels), len(colours))
    body = header + palette_bytes(colours) + pixels
    offset = 14 + len(header) + 4 * len(colours)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', 14 + len(body), 0, 0, offset) + body)


def write_bmp4(path, pic):
    write_bmp(path, pic, 4, PALETTE16, lambda i: i)


def write_bmp8(path, pic):
    """pic holds RGB triples; the 16 standard colours come first in the table."""
    colours = list(PALETTE16)
    for row in pic.pixels:
        for c in row:
            if c not in colours:
                colours.append(c)
    if len(colours) > 256:
        raise SystemExit(f"{path}: more than 256 colours")
    colours += [(0, 0, 0)] * (256 - len(colours))
    lookup = {}
    for i, c in enumerate(colours):
        lookup.setdefault(c, i)
    write_bmp(path, pic, 8, colours, lambda c: lookup[c])


def write_ico(path, pictures):
    images = []
    for pic in pictures:
        xor = bmp_rows(pic, 4, lambda i: 0 if i == TRANSPARENT else i)
        mask = Picture(pic.width, pic.height, 0)
        for y in range(pic.height):
            for x in range(pic.width):
                mask.pixels[y][x] = 1 if pic.pixels[y][x] == TRANSPARENT else 0
        andbits = bmp_rows(mask, 1, lambda i: i)
        header = info_header(pic.width, pic.height * 2, 4, len(xor) + len(andbits), 0)
        images.append(header + palette_bytes(PALETTE16) + xor + andbits)
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for pic, data in zip(pictures, images):
        out += struct.pack('<BBBBHHII', pic.width, pic.height, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, 'wb') as f:
        f.write(out + b''.join(images))


def write_png(path, pic, scale, colour_of, alpha=False):
    """`colour_of` gives (r, g, b), or with `alpha` (r, g, b, a)."""
    raw = bytearray()
    for y in range(pic.height * scale):
        raw.append(0)
        for x in range(pic.width * scale):
            raw += bytes(colour_of(pic.pixels[y // scale][x // scale]))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    ihdr = struct.pack('>IIBBBBB', pic.width * scale, pic.height * scale, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(bytes(raw)))
                + chunk(b'IEND', b''))


def indexed_colour(i):
    return (0xFF, 0xFF, 0xE0) if i == TRANSPARENT else PALETTE16[i]


def icon_colour(i):
    return (0, 0, 0, 0) if i == TRANSPARENT else PALETTE16[i] + (0xFF,)


# The sizes of the desktop's icon theme, each the program icon's picture of that size,
# or a smaller one enlarged a whole number of times.
THEME_SIZES = (16, 32, 48, 256)


def write_theme_icons(folder, pictures):
    os.makedirs(folder, exist_ok=True)
    for size in THEME_SIZES:
        pic = max((p for p in pictures if size % p.width == 0), key=lambda p: p.width)
        write_png(os.path.join(folder, f'quillet-{size}.png'), pic, size // pic.width, icon_colour,
                  alpha=True)


# ---- 256-colour strips ----

def shaded(pic, height, cold):
    """The main toolbar's images at 16 by 16: hot ones lit from the top, cold ones in
    grey, as a bar shows them under and away from the mouse."""
    out = Picture(pic.width, height, PALETTE16[BACKGROUND])
    for y in range(pic.height):
        for x in range(pic.width):
            i = pic.pixels[y][x]
            if i == BACKGROUND:
                continue
            r, g, b = PALETTE16[i]
            if cold:
                grey = (r * 30 + g * 59 + b * 11) // 100
                grey = (grey + 0xC0) // 2
                out.pixels[y][x] = (grey, grey, grey)
            else:
                light = 24 - 3 * y
                out.pixels[y][x] = tuple(max(0, min(255, c + light)) for c in (r, g, b))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, '..', '..', 'app', 'res', 'images'))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=default_out)
    parser.add_argument('--preview', help='folder for enlarged PNG copies')
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    main_strip = strip(MAIN_TOOLBAR)
    menu_strip = strip(MENU_IMAGES)
    write_bmp4(os.path.join(args.out, 'toolbar.bmp'), main_strip)
    write_bmp4(os.path.join(args.out, 'menuimages.bmp'), menu_strip)
    hot = shaded(main_strip, 16, cold=False)
    cold = shaded(main_strip, 16, cold=True)
    write_bmp8(os.path.join(args.out, 'toolbar_hot.bmp'), hot)
    write_bmp8(os.path.join(args.out, 'toolbar_cold.bmp'), cold)
    history = icon_history()
    document = icon_document()
    write_ico(os.path.join(args.out, 'quillet.ico'), history)
    write_ico(os.path.join(args.out, 'history.ico'), document)
    write_theme_icons(os.path.join(args.out, 'hicolor'), history)

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        write_png(os.path.join(args.preview, 'toolbar.png'), main_strip, 8, indexed_colour)
        write_png(os.path.join(args.preview, 'menuimages.png'), menu_strip, 8, indexed_colour)
        write_png(os.path.join(args.preview, 'toolbar_hot.png'), hot, 8, lambda c: c)
        write_png(os.path.join(args.preview, 'toolbar_cold.png'), cold, 8, lambda c: c)
        for name, pics in (('quillet', history), ('history', document)):
            for pic in pics:
                write_png(os.path.join(args.preview, f'{name}{pic.width}.png'), pic,
                          256 // pic.width, indexed_colour)


if __name__ == '__main__':
    main()
