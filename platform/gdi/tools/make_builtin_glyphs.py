#!/usr/bin/env python3
"""Generates BuiltinGlyphs.cpp, the pixel font of the built-in font engine.

Reads the public-domain misc-fixed fonts of Debian's xfonts-base (6x13 for the
single-byte cells, 12x13ja for the double-byte ones) and writes one 6x12 cell per
single-byte CP932 code and one 12x12 cell per double-byte code of JIS rows 1-8
(symbols, full-width letters, kana, Greek, Cyrillic, box drawing).

Usage: make_builtin_glyphs.py [font dir] > ../BuiltinGlyphs.cpp
"""

import gzip
import os
import struct
import sys

PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_COMPRESSED_METRICS = 0x100

CELL_W, WIDE_W, CELL_H, ASCENT = 6, 12, 12, 10


class Pcf:
    def __init__(self, path):
        with gzip.open(path, "rb") as f:
            self.data = f.read()
        if self.data[:4] != b"\x01fcp":
            raise ValueError(path + ": not a PCF file")
        (count,) = struct.unpack_from("<i", self.data, 4)
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<iiii", self.data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self._read_metrics()
        self._read_bitmaps()
        self._read_encodings()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (fmt,) = struct.unpack_from("<i", self.data, offset)
        order = ">" if fmt & 4 else "<"
        return fmt, order, offset + 4

    def _read_metrics(self):
        fmt, order, pos = self._table(PCF_METRICS)
        self.metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(order + "h", self.data, pos)
            pos += 2
            for i in range(n):
                lsb, rsb, width, asc, desc = (b - 0x80 for b in self.data[pos:pos + 5])
                self.metrics.append((lsb, rsb, width, asc, desc))
                pos += 5
        else:
            (n,) = struct.unpack_from(order + "i", self.data, pos)
            pos += 4
            for i in range(n):
                lsb, rsb, width, asc, desc, _ = struct.unpack_from(order + "hhhhhH", self.data, pos)
                self.metrics.append((lsb, rsb, width, asc, desc))
                pos += 12

    def _read_bitmaps(self):
        fmt, order, pos = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(order + "i", self.data, pos)
        pos += 4
        self.offsets = struct.unpack_from(order + "%di" % n, self.data, pos)
        pos += 4 * n + 16
        self.bits = pos
        self.pad = 1 << (fmt & 3)
        self.msb_bits = bool(fmt & 8)
        self.msb_bytes = bool(fmt & 4)
        self.unit = 1 << ((fmt >> 4) & 3)

    def _read_encodings(self):
        fmt, order, pos = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _ = struct.unpack_from(order + "hhhhh", self.data, pos)
        pos += 10
        n = (max2 - min2 + 1) * (max1 - min1 + 1)
        self.enc = (min2, max2, min1, max1, struct.unpack_from(order + "%dH" % n, self.data, pos))

    def glyph(self, codepoint):
        """Rows of (x, y) pixels set, relative to the origin on the baseline."""
        min2, max2, min1, max1, table = self.enc
        b1, b2 = codepoint >> 8, codepoint & 0xFF
        if not (min1 <= b1 <= max1 and min2 <= b2 <= max2):
            return None
        index = table[(b1 - min1) * (max2 - min2 + 1) + (b2 - min2)]
        if index == 0xFFFF:
            return None
        lsb, rsb, width, asc, desc = self.metrics[index]
        w = rsb - lsb
        stride = ((w + 7) // 8 + self.pad - 1) // self.pad * self.pad
        start = self.bits + self.offsets[index]
        pixels = set()
        for row in range(asc + desc):
            line = bytearray(self.data[start + row * stride:start + (row + 1) * stride])
            if not self.msb_bytes and self.unit > 1:
                for u in range(0, len(line), self.unit):
                    line[u:u + self.unit] = line[u:u + self.unit][::-1]
            for x in range(w):
                byte = line[x // 8]
                bit = (byte >> (7 - x % 8)) & 1 if self.msb_bits else (byte >> (x % 8)) & 1
                if bit:
                    pixels.add((lsb + x, row - asc))
        return pixels


def cell_rows(pixels, width):
    """Fits a 13-row glyph (11 above the baseline, 2 below) into a 12-row cell."""
    used = {y for _, y in pixels}
    if -11 not in used:
        shift = 0
    elif 1 not in used:
        shift = 1
    else:
        shift = None  # both outer rows used: merge the top two rows
    rows = [0] * CELL_H
    for x, y in pixels:
        if shift is None:
            row = max(y, -10) + ASCENT
        else:
            row = y + shift + ASCENT
        if 0 <= x < width and 0 <= row < CELL_H:
            rows[row] |= 1 << (width - 1 - x)
    return rows


def unicode_of(code_bytes):
    try:
        text = code_bytes.decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/X11/misc"
    narrow = Pcf(os.path.join(font_dir, "6x13.pcf.gz"))
    wide = Pcf(os.path.join(font_dir, "12x13ja.pcf.gz"))

    out = sys.stdout
    out.write("// Generated by tools/make_builtin_glyphs.py from the public-domain misc-fixed\n")
    out.write("// fonts 6x13 and 12x13ja; do not edit by hand.\n")
    out.write('#include "gdi/BuiltinGlyphs.h"\n\nnamespace gdi::builtin {\n\n')

    out.write("const uint8_t kNarrowGlyphs[256][kCellHeight] = {\n")
    for code in range(256):
        rows = [0] * CELL_H
        cp = None
        if 0x20 <= code <= 0x7E:
            cp = code
        elif 0xA1 <= code <= 0xDF:
            cp = unicode_of(bytes([code]))
        if cp is not None:
            pixels = narrow.glyph(cp)
            if pixels is not None:
                rows = cell_rows(pixels, CELL_W)
        out.write("    {" + ", ".join("0x%02X" % (r << 2) for r in rows) + "},\n")
    out.write("};\n\n")

    entries = []
    for lead in range(0x81, 0x85):
        for trail in list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)):
            cp = unicode_of(bytes([lead, trail]))
            if cp is None:
                continue
            pixels = wide.glyph(cp)
            if not pixels:
                continue
            entries.append(((lead << 8) | trail, cell_rows(pixels, WIDE_W)))

    out.write("const WideGlyph kWideGlyphs[] = {\n")
    for code, rows in entries:
        out.write("    {0x%04X, {" % code + ", ".join("0x%03X" % (r << 4) for r in rows) + "}},\n")
    out.write("};\n")
    out.write("const size_t kWideGlyphCount = sizeof(kWideGlyphs) / sizeof(kWideGlyphs[0]);\n")
    out.write("\n}  // namespace gdi::builtin\n")


if __name__ == "__main__":
    main()
