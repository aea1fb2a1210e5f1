#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: corpus/fuzz_history_file/ and
corpus/fuzz_journal/. Run it again after a change of either format.

  tests/fuzz/seeds.py
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import qlt  # noqa: E402


def history(texts, header=qlt.HEADER):
    out = qlt.length_record(len(header)) + header + qlt.count_record(len(texts))
    for t in texts:
        out += qlt.length_record(len(t)) + t
    return out


def wide_record(text):
    units = text.encode("utf-16-le")
    return b"\xff\xfe\xff" + qlt.length_record(len(units) // 2) + units


def record(kind, payload):
    head = kind.encode() + struct.pack("<I", len(payload)) + payload
    return head + struct.pack("<I", zlib.crc32(head))


def base(path=b"", from_file=False):
    return record("B", bytes([1 if from_file else 0]) + path)


def unicode(text):
    units = text.encode("utf-16-le", "surrogatepass")
    return struct.pack("<I", len(units)) + units


def insert(index, text, original=None):
    p = struct.pack("<iBI", index, 1 if original is not None else 0, len(text)) + text
    if original is not None:
        p += unicode(original)
    return record("I", p)


def set_original(index, original):
    return record("O", struct.pack("<i", index) + unicode(original))


def delete(index):
    return record("D", struct.pack("<i", index))


def flag(kind, value):
    return record(kind, bytes([value]))


HISTORIES = {
    "empty": history([]),
    "two": history([b"abc", b"de"]),
    "forms": history([b"", b"x" * 254, b"y" * 255, "日本語ｶﾅ\t改行\r\n".encode("cp932")]),
    "long_text": history([b"z" * 65534]),
    "long_count": qlt.length_record(len(qlt.HEADER)) + qlt.HEADER + struct.pack("<HI", 0xFFFF, 2) + b"\x01a\x01b",
    "wide": qlt.length_record(len(qlt.HEADER)) + qlt.HEADER + qlt.count_record(2)
    + wide_record("日本語😀") + b"\xff\xfe\xff\x01\x00\x00\xd8",
    "other_header": history([b"kept"], header=b""),
    "cut_short": history([b"one", b"two"])[:-2],
    "huge_count": qlt.length_record(len(qlt.HEADER)) + qlt.HEADER + struct.pack("<HI", 0xFFFF, 0xFFFFFFFF),
    "huge_length": history([]) [:-2] + qlt.count_record(1) + struct.pack("<BHI", 0xFF, 0xFFFF, 0xFFFFFFF0),
}

SESSION = (base() + flag("M", 1) + insert(0, b"first") + insert(-1, b"") + insert(1, "日本".encode("cp932"))
           + insert(0, b"?", "😀") + set_original(1, "caf\u00e9") + set_original(0, "\ud800") + delete(2) + flag("S", 1) + flag("S", 0) + record("R", b"")
           + flag("M", 0) + insert(0, b"again") + flag("M", 1))

JOURNALS = {
    "mark_only": qlt.JOURNAL_MARK,
    "untitled_session": qlt.JOURNAL_MARK + SESSION,
    "on_a_file": qlt.JOURNAL_MARK + base("/home/u/履歴.qlt".encode("cp932"), True) + flag("M", 1)
    + insert(0, b"x" * 300) + delete(-1),
    "torn_tail": qlt.JOURNAL_MARK + SESSION + insert(0, b"never finished")[:11],
    "bad_sum": qlt.JOURNAL_MARK + base() + flag("M", 1) + insert(0, b"kept")
    + insert(0, b"damaged")[:-1] + b"\x00" + insert(0, b"after"),
    "no_base": qlt.JOURNAL_MARK + flag("M", 1) + insert(0, b"orphan"),
}


def write(folder, seeds):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)


write("fuzz_history_file", HISTORIES)
write("fuzz_journal", JOURNALS)
