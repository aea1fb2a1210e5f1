// The journal's bytes: what is written reads back, and a journal whose end was never
// finished, or was damaged, reads up to its last good record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/JournalFormat.h"

namespace {

using journal::Change;
using journal::Contents;
using journal::RecordView;
using journal::Type;

// Builds a whole journal in the order the reader needs: the mark, one base record, then the
// records given. For the base, bFlag carries bFromFile and the text carries the path.
std::string Journal(const std::string& path, bool bFromFile, const std::vector<RecordView>& records) {
  std::string bytes;
  journal::AppendMark(bytes);
  journal::Append(bytes, RecordView{Type::Base, 0, bFromFile, path, std::nullopt});
  for (const RecordView& r : records) journal::Append(bytes, r);
  return bytes;
}

// The changes of a typical session, with the record boundaries after the base.
struct Session {
  // records is what gets written and changes is what reading it back must give. The flag records
  // (Type::Modified) are in the first list only, so the indexes of the two don't match.
  std::vector<RecordView> records;
  std::vector<Change> changes;
};

Session TypicalSession() {
  // Static, so that a record referring to these bytes stays valid after the session is returned.
  // 70000 is more than 16 bits can hold, so a shortened length field would show.
  static const std::string big(70000, 'x');
  // The explicit length 4 keeps both zero bytes; built from the literal alone, the string would
  // stop after the "a".
  static const std::string zeros("a\0b\0", 4);
  Session s;
  s.records = {
      {Type::Modified, 0, true, {}, std::nullopt},
      {Type::Insert, 0, false, "first", std::nullopt},
      {Type::Insert, -1, false, "", std::nullopt},
      {Type::Insert, 3, false, "\x93\xfa\x96\x7b\x8c\xea", std::nullopt},  // 日本語 in CP932
      {Type::Insert, 1, false, zeros, std::nullopt},
      {Type::Insert, 0, false, big, std::nullopt},
      {Type::Insert, 2, false, "?", std::u16string_view(u"\U0001F600")},  // an original CP932 cannot hold
      {Type::Original, 1, false, {}, std::u16string_view(u"caf\u00E9")},
      {Type::Original, 0, false, {}, std::u16string_view()},
      {Type::Delete, 4, false, {}, std::nullopt},
      {Type::Sort, 0, true, {}, std::nullopt},
      {Type::Sort, 0, false, {}, std::nullopt},
      {Type::Modified, 0, false, {}, std::nullopt},
      {Type::Reset, 0, false, {}, std::nullopt},
      {Type::Modified, 0, true, {}, std::nullopt},
      {Type::Delete, -7, false, {}, std::nullopt},
  };
  for (const RecordView& r : s.records) {
    if (r.type == Type::Modified) continue;
    // Only a sort keeps its flag in the change; for other types the expected flag is false.
    Change c{r.type, r.nIndex, r.type == Type::Sort && r.bFlag, std::string(r.text), std::nullopt};
    // An original that is present but empty stays distinct from none at all, as in the second
    // Type::Original record.
    if (r.original) c.original = std::u16string(*r.original);
    s.changes.push_back(c);
  }
  return s;
}

// Where each record ends, the mark and the base first.
std::vector<size_t> Boundaries(const std::string& path, const std::vector<RecordView>& records) {
  // ends[0] is the end of the base and ends[i + 1] the end of records[i].
  std::vector<size_t> ends;
  std::string bytes;
  journal::AppendMark(bytes);
  // The flag is false here even for a journal written with true. The offsets still fit, because
  // the flag's value doesn't change the record's length.
  journal::Append(bytes, RecordView{Type::Base, 0, false, path, std::nullopt});
  ends.push_back(bytes.size());
  for (const RecordView& r : records) {
    journal::Append(bytes, r);
    ends.push_back(bytes.size());
  }
  return ends;
}

TEST(JournalFormat, WhatIsWrittenReadsBack) {
  Session s = TypicalSession();
  for (const auto& [path, bFromFile] : {std::pair<std::string, bool>{"", false}, {"/home/u/\x97\x9a\x97\xf0.qlt", true},
                                        {"/home/u/kept.qlt", false}}) {
    SCOPED_TRACE(path);
    std::string bytes = Journal(path, bFromFile, s.records);
    Contents c = journal::Read(bytes);
    EXPECT_TRUE(c.bHasBase);
    EXPECT_EQ(c.path, path);
    EXPECT_EQ(c.bFromFile, bFromFile);
    EXPECT_EQ(c.changes, s.changes);
    // The last flag record decides.
    EXPECT_TRUE(c.bModified);
    EXPECT_EQ(c.nGoodLength, bytes.size());
    EXPECT_FALSE(c.bDamagedTail);
  }
}

TEST(JournalFormat, TheChecksumIsTheCommonCrc32) {
  EXPECT_EQ(journal::Checksum("123456789"), 0xCBF43926u);
  EXPECT_EQ(journal::Checksum(""), 0u);
}

TEST(JournalFormat, TheLayoutOfARecordStaysAsWritten) {
  // Journals left by an earlier run must still read: the layout is fixed.
  std::string bytes;
  journal::Append(bytes, RecordView{Type::Insert, -1, false, "a?", std::u16string_view(u"a\u00E9")});
  // The 19 bytes are index -1 (4), the flag for an original (1), text length 2 (4), the text (2),
  // original length 4 in bytes, not characters (4), and two UTF-16 units, low byte first (4). The
  // literal is split before "a?" because a hex escape would take the "a" as another digit.
  std::string payload("\xff\xff\xff\xff\x01\x02\x00\x00\x00" "a?" "\x04\x00\x00\x00" "a\x00\xe9\x00", 19);
  // The type byte, then the payload length 0x13 = 19 in four bytes, low byte first.
  std::string want = std::string("I\x13\x00\x00\x00", 5) + payload;
  // The sum covers the type and the length as well as the payload, so it is taken before its own
  // four bytes are added.
  uint32_t crc = journal::Checksum(want);
  for (int i = 0; i < 4; ++i) want.push_back(static_cast<char>(crc >> (8 * i)));
  EXPECT_EQ(bytes, want);
}

TEST(JournalFormat, AJournalCutAnywhereReadsItsWholeRecords) {
  Session s = TypicalSession();
  std::string bytes = Journal("/f.qlt", true, s.records);
  std::vector<size_t> ends = Boundaries("/f.qlt", s.records);
  for (size_t n = 0; n < bytes.size(); ++n) {
    Contents c = journal::Read(std::string_view(bytes).substr(0, n));
    size_t nWhole = 0;
    while (nWhole < ends.size() && ends[nWhole] <= n) ++nWhole;
    ASSERT_EQ(c.bHasBase, nWhole > 0) << n;
    // With no whole base, only the 8 bytes of the mark can be good: a cut at 5 gives 0, a cut at
    // 12 gives 8.
    size_t nGood = nWhole > 0 ? ends[nWhole - 1] : (n >= 8 ? 8 : 0);
    ASSERT_EQ(c.nGoodLength, nGood) << n;
    // A cut exactly at a record's end, or at 0 or 8, leaves nothing over and so isn't damage.
    ASSERT_EQ(c.bDamagedTail, nGood != n) << n;
    // Whole records after the base, without the flag records.
    size_t nChanges = 0;
    // nWhole counts the base too, hence i + 1; written as nWhole - 1, the unsigned bound would
    // wrap when nWhole is 0.
    for (size_t i = 0; i + 1 < nWhole; ++i)
      if (s.records[i].type != Type::Modified) ++nChanges;
    ASSERT_EQ(c.changes.size(), nChanges) << n;
  }
}

TEST(JournalFormat, ADamagedByteEndsTheJournalBeforeItsRecord) {
  Session s = TypicalSession();
  std::string bytes = Journal("", false, s.records);
  std::vector<size_t> ends = Boundaries("", s.records);
  // One byte of each record after the base: its type, its length, its payload, its sum.
  for (size_t r = 1; r < ends.size(); ++r) {
    // The length starts at offset 1 and the payload at 5. In a record with an empty or one-byte
    // payload, offset 6 already falls in the checksum.
    for (size_t at : {ends[r - 1], ends[r - 1] + 2, ends[r - 1] + 6, ends[r] - 1}) {
      std::string damaged = bytes;
      // In the length's second byte this flip adds 16384. For the records before the 70000-byte
      // text the longer record still fits in the journal, so only the checksum can refuse it; from
      // that text on it runs past the end.
      damaged[at] = static_cast<char>(damaged[at] ^ 0x40);
      Contents c = journal::Read(damaged);
      ASSERT_EQ(c.nGoodLength, ends[r - 1]) << "record " << r << " byte " << at;
      ASSERT_TRUE(c.bDamagedTail);
    }
  }
}

// A record with a right checksum around the payload given.
std::string Framed(char type, const std::string& payload) {
  std::string r(1, type);
  uint32_t n = static_cast<uint32_t>(payload.size());
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(n >> (8 * i)));
  r += payload;
  uint32_t crc = journal::Checksum(r);
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(crc >> (8 * i)));
  return r;
}

TEST(JournalFormat, ARecordThatDoesNotParseEndsTheJournal) {
  std::string head = Journal("", false, {{Type::Insert, 0, false, "kept", std::nullopt}});
  struct Case {
    const char* what;
    char type;
    // The framing and checksum around each payload are right, so only its content can be refused.
    // In the first insert case, 11 bytes less 9 of index, flag and length leave 2, but the text
    // claims 9.
    std::string payload;
  } cases[] = {
      {"an unknown type", 'X', ""},
      {"a second base", 'B', std::string(1, '\0')},
      {"a reset with a payload", 'R', "x"},
      {"a delete without its index", 'D', std::string("\x01\x00", 2)},
      {"a delete with more", 'D', std::string("\x01\x00\x00\x00\x00", 5)},
      {"a sort flag of 2", 'S', "\x02"},
      {"a flag record without its byte", 'M', ""},
      {"an insert whose text runs past its record", 'I', std::string("\x00\x00\x00\x00\x00\x09\x00\x00\x00" "ab", 11)},
      {"an insert with an unknown flag", 'I', std::string("\x00\x00\x00\x00\x02\x00\x00\x00\x00", 9)},
      {"an insert whose original is missing", 'I', std::string("\x00\x00\x00\x00\x01\x00\x00\x00\x00", 9)},
      {"an insert with bytes after its text", 'I', std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00z", 10)},
      {"an original of an odd number of bytes", 'O', std::string("\x00\x00\x00\x00\x03\x00\x00\x00" "abc", 11)},
      {"an original without its text", 'O', std::string("\x00\x00\x00\x00", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The good reset at the end would appear as a second change if the reader skipped the bad
    // record and went on.
    std::string bytes = head + Framed(c.type, c.payload) + Framed('R', "");
    Contents contents = journal::Read(bytes);
    EXPECT_EQ(contents.nGoodLength, head.size());
    EXPECT_TRUE(contents.bDamagedTail);
    ASSERT_EQ(contents.changes.size(), 1u);
    EXPECT_EQ(contents.changes[0].text, "kept");
  }
}

TEST(JournalFormat, NothingCountsWithoutTheMarkAndTheBase) {
  // Its first 8 bytes, the mark, are reused below to put a wrong record where the base belongs.
  std::string good = Journal("", false, {{Type::Reset, 0, false, {}, std::nullopt}});
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another file", "Quillet version 1.00"},
      {"a change before any base", good.substr(0, 8) + Framed('R', "")},
      {"a base with an unknown flag", good.substr(0, 8) + Framed('B', "\x04")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Contents contents = journal::Read(c.bytes);
    EXPECT_FALSE(contents.bHasBase);
    EXPECT_TRUE(contents.changes.empty());
    EXPECT_FALSE(contents.bModified);
  }
}

}  // namespace

namespace {

// Laid out around its text, a record is the same bytes as laid out whole, for every
// kind of record of a session.
TEST(JournalFormat, ARecordAroundItsTextIsTheRecordWhole) {
  // The loop binds to a member of the temporary session, which keeps the whole session alive until
  // the loop ends.
  for (const RecordView& r : TypicalSession().records) {
    SCOPED_TRACE(static_cast<char>(r.type));
    // Both outputs start with content of their own, so overwriting instead of appending would
    // show.
    std::string whole = "earlier", before = "earlier", after = "kept";
    journal::Append(whole, r);
    journal::AppendAround(before, after, r);
    ASSERT_EQ(after.substr(0, 4), "kept");
    // Only an insert leaves its text for the caller to put between the two parts; for the other
    // types they must join directly.
    std::string text = r.type == Type::Insert ? std::string(r.text) : std::string();
    EXPECT_EQ(before + text + after.substr(4), whole);
  }
}

}  // namespace
