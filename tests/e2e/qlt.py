#!/usr/bin/env python3
"""Reads and writes Quillet history files for the end-to-end tests and the benchmark.

The reader is strict: the header must be the program's format mark, every length and
count must use the shortest form the program writes, a wide-text record (0xFF 0xFFFE, a
second length prefix counting 16-bit units, UTF-16LE) may hold only a text CP932 cannot
hold exactly, and no byte may follow the last text. Texts are CP932 in the file, or
UTF-16LE in a wide record, and UTF-8 on the command line and on output; the writer
stores a text as the program does, in a wide record when CP932 cannot hold it. A TEXT
argument @PATH stands for the UTF-8 text in the file PATH.

  qlt.py write FILE [TEXT...]       a history of these texts, item 0 first
  qlt.py generate FILE N [SEED]     N distinct texts of everyday lengths
  qlt.py check FILE                 validates; prints the number of texts
  qlt.py count FILE                 the number of texts
  qlt.py item FILE N                text N in UTF-8, without a line end
  qlt.py list FILE                  every text as a JSON string, one a line, after
                                    "wide " for a wide record
  qlt.py expect FILE [TEXT...]      exit 0 when the file holds exactly these texts
  qlt.py prepend FILE SRC [TEXT...] FILE holds these texts, then SRC's texts
  qlt.py journal FILE               the records of the program's journal FILE up to its
                                    last good one, one a line: B PATH FROM_FILE, then
                                    I INDEX TEXT [ORIGINAL], O INDEX ORIGINAL, D INDEX,
                                    R, S ASCENDING, M MODIFIED (the texts as JSON
                                    strings)
"""

import json
import random
import struct
import sys
import zlib

HEADER = b"Quillet version 1.00"


class FormatError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n, what):
        if self.pos + n > len(self.data):
            raise FormatError(f"file ends inside {what} at byte {self.pos}")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self, what):
        return self.take(1, what)[0]

    def u16(self, what):
        return struct.unpack("<H", self.take(2, what))[0]

    def u32(self, what):
        return struct.unpack("<I", self.take(4, what))[0]

    def count(self):
        at = self.pos
        n = self.u16("the count")
        if n != 0xFFFF:
            return n
        n = self.u32("the long count")
        if n < 0xFFFF:
            raise FormatError(f"count {n} at byte {at} written in the long form")
        return n

    def length(self, what, at, wide_mark):
        n = self.u8(what)
        if n < 0xFF:
            return n, False
        n = self.u16(what)
        if n == 0xFFFE and wide_mark:
            n, _ = self.length(what, at, False)
            return n, True
        if n != 0xFFFF:
            if n < 0xFF:
                raise FormatError(f"{what} at byte {at}: length {n} in the 3-byte form")
            return n, False
        n = self.u32(what)
        if n < 0xFFFE:
            raise FormatError(f"{what} at byte {at}: length {n} in the 7-byte form")
        return n, False

    # A text: bytes (CP932) from a narrow record, str from a wide one.
    def string(self, index):
        what = f"text {index}" if index >= 0 else "the header"
        at = self.pos
        n, wide = self.length(what, at, True)
        if not wide:
            return self.take(n, what)
        text = self.take(2 * n, what).decode("utf-16-le", "surrogatepass")
        if cp932_holds(text):
            raise FormatError(f"{what} at byte {at}: a wide-text record of a text CP932 holds")
        return text


def read_items(path):
    with open(path, "rb") as f:
        r = Reader(f.read())
    header = r.string(-1)
    if header != HEADER:
        raise FormatError(f"header is {header!r}")
    n = r.count()
    items = [r.string(i) for i in range(n)]
    if r.pos != len(r.data):
        raise FormatError(f"{len(r.data) - r.pos} bytes after the last text")
    return items


def cp932_holds(text):
    try:
        return text.encode("cp932").decode("cp932") == text
    except UnicodeError:
        return False


def length_record(n):
    if n < 0xFF:
        return struct.pack("<B", n)
    if n < 0xFFFE:
        return struct.pack("<BH", 0xFF, n)
    return struct.pack("<BHI", 0xFF, 0xFFFF, n)


def count_record(n):
    if n < 0xFFFF:
        return struct.pack("<H", n)
    return struct.pack("<HI", 0xFFFF, n)


def string_record(item):
    if isinstance(item, str):
        units = item.encode("utf-16-le", "surrogatepass")
        return struct.pack("<BH", 0xFF, 0xFFFE) + length_record(len(units) // 2) + units
    return length_record(len(item)) + item


def write_items(path, items):
    with open(path, "wb") as f:
        f.write(length_record(len(HEADER)) + HEADER + count_record(len(items)))
        for item in items:
            f.write(string_record(item))


WORDS = ("the clipboard holds a line of text copied from a mail or a page "
         "meeting tomorrow at ten in room three please bring the report "
         "function returns the value of the key from the table when found "
         "会議 資料 確認 送信 明日 予定 変更 連絡 お願い します ありがとう").split()


def generated_texts(n, seed):
    rng = random.Random(seed)
    texts = []
    for i in range(n):
        # Most copies are a few words or a line; some are paragraphs.
        words = rng.choice((1, 2, 3, 5, 8, 12, 20, 40, 80))
        body = " ".join(rng.choice(WORDS) for _ in range(words))
        texts.append(f"{i:06d} {body}".encode("cp932"))
    return texts


JOURNAL_MARK = b"QuilJnl\x01"


def journal_records(data):
    """The journal's records up to the first that is cut short, fails its CRC-32 or
    does not parse, each as a tuple (type, fields...)."""
    records = []
    if not data.startswith(JOURNAL_MARK):
        return records
    pos = len(JOURNAL_MARK)
    while pos + 9 <= len(data):
        kind = chr(data[pos])
        n = struct.unpack_from("<I", data, pos + 1)[0]
        if pos + 9 + n > len(data):
            break
        payload = data[pos + 5:pos + 5 + n]
        crc = struct.unpack_from("<I", data, pos + 5 + n)[0]
        if zlib.crc32(data[pos:pos + 5 + n]) != crc:
            break
        record = parse_journal_record(kind, payload, not records)
        if record is None:
            break
        records.append(record)
        pos += 9 + n
    return records


# A JSON string, escaped where the text holds a lone surrogate, which no output takes.
def json_text(text):
    try:
        text.encode("utf-8")
        return json.dumps(text, ensure_ascii=False)
    except UnicodeEncodeError:
        return json.dumps(text)


# A text's original in a journal record: a 32-bit byte count and UTF-16LE; the text and
# what follows it, or None when it does not parse.
def journal_original(p):
    if len(p) < 4:
        return None
    n = struct.unpack_from("<I", p)[0]
    if n % 2 or 4 + n > len(p):
        return None
    return p[4:4 + n].decode("utf-16-le", "surrogatepass"), p[4 + n:]


def parse_journal_record(kind, p, first):
    if first != (kind == "B"):
        return None
    if kind == "B":
        return ("B", p[1:], p[:1] == b"\x01") if len(p) >= 1 and p[0] <= 1 else None
    if kind == "I":
        if len(p) < 9:
            return None
        index, flags, n = struct.unpack_from("<iBI", p, 0)
        if flags > 1 or 9 + n > len(p):
            return None
        text, rest = p[9:9 + n], p[9 + n:]
        if not flags:
            return None if rest else ("I", index, text)
        original = journal_original(rest)
        if original is None or original[1]:
            return None
        return ("I", index, text, original[0])
    if kind == "O":
        original = journal_original(p[4:]) if len(p) >= 4 else None
        if original is None or original[1]:
            return None
        return ("O", struct.unpack_from("<i", p)[0], original[0])
    if kind == "D":
        return ("D", struct.unpack("<i", p)[0]) if len(p) == 4 else None
    if kind == "R":
        return ("R",) if not p else None
    if kind in "SM" and len(p) == 1 and p[0] <= 1:
        return (kind, p[0])
    return None


# A text as the program stores it: CP932 bytes, or the text itself for a wide record.
def arg_item(arg):
    if arg.startswith("@"):
        with open(arg[1:], "rb") as f:
            arg = f.read().decode("utf-8")
    return arg.encode("cp932") if cp932_holds(arg) else arg


def utf8(item):
    return item if isinstance(item, str) else item.decode("cp932")


# One item a line: a JSON string, after "wide " when it is a wide record.
def shown(item):
    return ("wide " if isinstance(item, str) else "") + json.dumps(utf8(item), ensure_ascii=False)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    cmd, path, args = argv[1], argv[2], argv[3:]
    if cmd == "write":
        write_items(path, [arg_item(a) for a in args])
        return 0
    if cmd == "prepend":
        try:
            rest = read_items(args[0])
        except (FormatError, OSError) as e:
            print(f"{args[0]}: {e}", file=sys.stderr)
            return 1
        write_items(path, [arg_item(a) for a in args[1:]] + rest)
        return 0
    if cmd == "generate":
        seed = int(args[1]) if len(args) > 1 else 1
        write_items(path, generated_texts(int(args[0]), seed))
        return 0
    if cmd == "journal":
        try:
            with open(path, "rb") as f:
                records = journal_records(f.read())
        except OSError as e:
            print(f"{path}: {e}", file=sys.stderr)
            return 1
        for r in records:
            if r[0] == "B":
                print("B", json.dumps(utf8(r[1]), ensure_ascii=False), int(r[2]))
            elif r[0] == "I":
                print("I", r[1], *(json_text(utf8(t)) for t in r[2:]))
            elif r[0] == "O":
                print("O", r[1], json_text(r[2]))
            else:
                print(*r)
        return 0
    try:
        items = read_items(path)
    except (FormatError, OSError) as e:
        print(f"{path}: {e}", file=sys.stderr)
        return 1
    if cmd in ("check", "count"):
        print(len(items))
    elif cmd == "item":
        sys.stdout.buffer.write(utf8(items[int(args[0])]).encode("utf-8", "surrogatepass"))
    elif cmd == "list":
        for item in items:
            print(shown(item))
    elif cmd == "expect":
        want = [arg_item(a) for a in args]
        if items != want:
            print("history holds:", file=sys.stderr)
            for item in items:
                print("  " + shown(item), file=sys.stderr)
            print("expected:", file=sys.stderr)
            for item in want:
                print("  " + shown(item), file=sys.stderr)
            return 1
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
