// Archives: the byte layouts of counts, strings and objects, and how damaged data fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/DWordArray.h"
#include "framework/File.h"
#include "framework/MemFile.h"
#include "framework/NotSupportedException.h"
#include "framework/PtrList.h"
#include "framework/StringList.h"

// Objects of these classes go through archives with their class records.
class CFwArchivePart : public CObject {
  // Two linked instances form a cycle of object pointers, which is what the object tests below
  // rely on.
  DECLARE_SERIAL(CFwArchivePart)
 public:
  CFwArchivePart() = default;
  CFwArchivePart(LPCTSTR name, LONG value) : m_strName(name), m_lValue(value) {}
  // The three fields must go out and come back in the same order. Storing m_pPeer with << writes a
  // whole object record, so the peer's own Serialize may run nested inside this one.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring())
      ar << m_strName << m_lValue << m_pPeer;
    else
      ar >> m_strName >> m_lValue >> m_pPeer;
  }

  CString m_strName;
  LONG m_lValue = 0;
  // Not owned: there is no destructor here, so whoever loads a pair of linked parts deletes both
  // of them.
  CObject* m_pPeer = nullptr;
};
// Schema 3 is part of the stored bytes. The layout test expects 0x03, 0x00 after the new-class
// tag, and the damage test turns that 3 into a 4.
IMPLEMENT_SERIAL(CFwArchivePart, CObject, 3)

class CFwArchiveVersioned : public CObject {
  DECLARE_SERIAL(CFwArchiveVersioned)
 public:
  void Serialize(CArchive& ar) override {
    // The schema is asked for only on loading, where it is the number found in the data and not
    // the one declared below.
    if (!ar.IsStoring()) m_nSchemaRead = ar.GetObjectSchema();
  }
  UINT m_nSchemaRead = 0;
};
// VERSIONABLE_SCHEMA lets data with another schema number reach Serialize instead of failing with
// badSchema, as a plain number such as the 3 above does.
IMPLEMENT_SERIAL(CFwArchiveVersioned, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

using Bytes = std::vector<BYTE>;

// Runs the callback on a storing archive over a memory file and returns the bytes that reached the
// file.
Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers its output, so it has to be closed before the length is taken from the
    // file.
    ar.Close();
  }
  DWORD nLength = file.GetLength();
  // After Detach the block belongs to this function, hence the free once the bytes are copied.
  BYTE* p = file.Detach();
  Bytes bytes(p, p + nLength);
  std::free(p);
  return bytes;
}

// The bytes are taken by value: CMemFile works directly on the given memory, and this private copy
// outlives both the file and the archive.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// The cause of the CArchiveException the reading throws, or -1 when it throws none.
int ArchiveCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  // No cause expected in these tests is negative, so -1 cannot be mistaken for one. Exceptions of
  // other types are not caught here and reach the caller.
  int nCause = -1;
  try {
    Load(bytes, read);
  } catch (CArchiveException* e) {
    // The cause is copied out first because Delete may destroy the exception object.
    nCause = e->m_cause;
    e->Delete();
  }
  return nCause;
}

// Builds a text of exactly nLength bytes running a to z over and over, so a shifted or dropped
// byte shows up in a comparison. Index 27, for example, holds 'b'.
CString Pattern(int nLength) {
  CString s;
  LPTSTR p = s.GetBufferSetLength(nLength);
  for (int i = 0; i < nLength; ++i) p[i] = static_cast<char>('a' + i % 26);
  // Passing the length sets the size outright, with no search for a terminator.
  s.ReleaseBuffer(nLength);
  return s;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Writes each 16-bit unit low byte first: U+3042 becomes 0x42, 0x30. A character outside the basic
// plane is already two units in the input and gives four bytes.
Bytes Utf16(const std::u16string& text) {
  Bytes bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

// Lengths up to 254 take one byte. 0xFF announces a 16-bit length, and 0xFFFF after it a 32-bit
// one. The 16-bit form stops at 65533 because 0xFF followed by 0xFFFE marks wide text, so 65534
// already needs the long form. 70000 is 0x00011170, stored as 70 11 01 00.
TEST(FrameworkArchiveTest, StringRecordPrefixAtEachLimit) {
  struct Case {
    int nLength;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {1, {0x01}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nLength);
    CString text = Pattern(c.nLength);
    Bytes bytes = Store([&](CArchive& ar) { ar << text; });
    // A fatal check, since the slice and the memcmp below would run past the end of a shorter
    // record.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.nLength);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    EXPECT_EQ(std::memcmp(bytes.data() + c.prefix.size(), static_cast<LPCTSTR>(text), c.nLength),
              0);

    // The old content must be replaced, also by the record of length 0.
    CString loaded("old");
    Load(bytes, [&](CArchive& ar) { ar >> loaded; });
    EXPECT_EQ(loaded.GetLength(), c.nLength);
    EXPECT_TRUE(loaded == text);
  }
}

// Counts differ from string lengths: they start with 16 bits, and only 0xFFFF is reserved, to
// announce 32 bits. So 65534 still fits the short form, while 65535 takes six bytes.
TEST(FrameworkArchiveTest, CountRecordAtEachLimit) {
  struct Case {
    DWORD nCount;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {65534, {0xFE, 0xFF}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nCount);
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.nCount); }), c.bytes);
    // No case has the count 1, so a read that left the variable alone would be noticed.
    DWORD nLoaded = 1;
    Load(c.bytes, [&](CArchive& ar) { nLoaded = ar.ReadCount(); });
    EXPECT_EQ(nLoaded, c.nCount);
  }
}

TEST(FrameworkArchiveTest, HistoryFileLayout) {
  CStringList history;
  history.AddTail(CString("abc"));
  history.AddTail(CString("de"));
  Bytes bytes = Store([&](CArchive& ar) {
    ar << CString("Quillet version 1.00");
    history.Serialize(ar);
  });
  // 0x14 is 20, the length of the header text. With it come 20 characters, a two-byte count of 2,
  // then 1 + 3 bytes for "abc" and 1 + 2 for "de": 30 bytes in total.
  Bytes expected = {0x14};
  for (char c : std::string("Quillet version 1.00")) expected.push_back(static_cast<BYTE>(c));
  expected = Concat(expected, {0x02, 0x00, 0x03, 'a', 'b', 'c', 0x02, 'd', 'e'});
  EXPECT_EQ(bytes.size(), 30u);
  EXPECT_EQ(bytes, expected);

  CString header;
  CStringList loaded;
  // Loading a list appends to what it already holds, so this entry must survive at the head.
  loaded.AddTail(CString("kept"));
  Load(bytes, [&](CArchive& ar) {
    ar >> header;
    loaded.Serialize(ar);
  });
  EXPECT_STREQ(header, "Quillet version 1.00");
  ASSERT_EQ(loaded.GetCount(), 3);
  POSITION pos = loaded.GetHeadPosition();
  EXPECT_STREQ(loaded.GetNext(pos), "kept");
  EXPECT_STREQ(loaded.GetNext(pos), "abc");
  EXPECT_STREQ(loaded.GetNext(pos), "de");
}

TEST(FrameworkArchiveTest, WideTextMarkIsConvertedToTheCodePage) {
  // 'A', あ, and a Thai letter CP932 cannot hold.
  Bytes record = Concat({0xFF, 0xFE, 0xFF, 0x03}, Utf16(u"A\u3042\u0E01"));
  CString text;
  Load(record, [&](CArchive& ar) { ar >> text; });
  EXPECT_EQ(text, CString("Aあ?"));
  // Lengths count bytes of the code page: one for A, two for あ and one for the question mark that
  // replaces the Thai letter.
  EXPECT_EQ(text.GetLength(), 4);

  // The second prefix has the long forms too: 0xFF then a 16-bit count of units.
  std::u16string many(300, u'\u3044');
  // 0x2C, 0x01 is 300 units. Each い takes two bytes in CP932, so the converted text is 600 bytes
  // long, and Left(2) is one whole character.
  Load(Concat({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01}, Utf16(many)),
       [&](CArchive& ar) { ar >> text; });
  EXPECT_EQ(text.GetLength(), 600);
  EXPECT_EQ(text.Left(2), CString("い"));

  // Reading goes on after the record.
  BYTE after = 0;
  Load(Concat(Concat({0xFF, 0xFE, 0xFF, 0x01}, Utf16(u"Z")), {0x7B}),
       [&](CArchive& ar) { ar >> text >> after; });
  EXPECT_STREQ(text, "Z");
  EXPECT_EQ(after, 0x7B);
}

// The writer's wide record is what the reader takes, and the reader gives its units
// back as they were beside the converted text.
TEST(FrameworkArchiveTest, WideStringRecordsKeepTheirUnits) {
  // The prefix counts UTF-16 units, not characters. The emoji is a surrogate pair, so the second
  // text counts 7 units, yet it converts to a single question mark, as é does. After the wide mark
  // 0xFFFE is an ordinary length prefix again, but 65534 still takes the 32-bit form.
  struct Case {
    std::u16string text;
    Bytes prefix;
    std::string ansi;
  };
  const Case cases[] = {
      {u"", {0xFF, 0xFE, 0xFF, 0x00}, ""},
      {u"caf\u00E9 \U0001F600", {0xFF, 0xFE, 0xFF, 0x07}, "caf? ?"},
      {std::u16string(254, u'\u00E9'), {0xFF, 0xFE, 0xFF, 0xFE}, std::string(254, '?')},
      {std::u16string(255, u'\u00E9'), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}, std::string(255, '?')},
      {std::u16string(65534, u'\u00E9'), {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00},
       std::string(65534, '?')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    Bytes bytes = Store([&](CArchive& ar) { 
      ar.WriteWideStringRecord(c.text);
      // A trailing byte that reads back correctly proves the record was consumed to its exact end.
      ar << BYTE(0x7B);
     });
    EXPECT_EQ(bytes, Concat(Concat(c.prefix, Utf16(c.text)), {0x7B}));

    CString text("old");
    // Both outputs start with old content, so the empty case also shows that each is overwritten.
    std::u16string wide = u"old";
    BOOL bWide = FALSE;
    BYTE after = 0;
    Load(bytes, [&](CArchive& ar) {
      bWide = ar.ReadStringRecord(text, wide);
      ar >> after;
    });
    EXPECT_TRUE(bWide);
    EXPECT_EQ(wide, c.text);
    EXPECT_EQ(std::string(text, static_cast<size_t>(text.GetLength())), c.ansi);
    EXPECT_EQ(after, 0x7B);
  }

  // A narrow record answers FALSE and empties the wide text.
  CString text;
  std::u16string wide = u"left over";
  Load({0x02, 'd', 'e'}, [&](CArchive& ar) { EXPECT_FALSE(ar.ReadStringRecord(text, wide)); });
  EXPECT_STREQ(text, "de");
  EXPECT_TRUE(wide.empty());
}

TEST(FrameworkArchiveTest, RecordCutShortFailsWithEndOfFile) {
  // The data stops at a different place in each case: before the length, inside its 16-bit or
  // 32-bit form, inside the wide mark, or in the text. The 0x0100 record claims 256 bytes and has
  // 255, and the last one ends in the middle of its second unit.
  const Bytes cases[] = {
      {},
      {0xFF},
      {0xFF, 0xFF},
      {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00},
      {0x05, 'a', 'b'},
      Concat({0xFF, 0x00, 0x01}, Bytes(255, 'x')),
      {0xFF, 0xFE},
      {0xFF, 0xFE, 0xFF},
      {0xFF, 0xFE, 0xFF, 0xFF, 0x00},
      {0xFF, 0xFE, 0xFF, 0x02, 'A', 0x00, 'B'},
  };
  for (const Bytes& bytes : cases) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    CString text;
    EXPECT_EQ(ArchiveCause(bytes, [&](CArchive& ar) { ar >> text; }), CArchiveException::endOfFile);
  }
  // No data at all, half of a 16-bit count, and a 32-bit count that lacks its last byte.
  for (const Bytes& bytes : {Bytes{}, Bytes{0x01}, Bytes{0xFF, 0xFF, 0x01, 0x00, 0x00}}) {
    EXPECT_EQ(ArchiveCause(bytes, [&](CArchive& ar) { ar.ReadCount(); }),
              CArchiveException::endOfFile);
  }
  DWORD dw;
  EXPECT_EQ(ArchiveCause({1, 2, 3}, [&](CArchive& ar) { ar >> dw; }), CArchiveException::endOfFile);
}

// Caps the address space for the scope, so that an allocation of the size a damaged
// record claims fails instead of quietly reserving memory.
class AddressSpaceLimit {
 public:
  // nHeadroom is what may still be mapped on top of the present size, in bytes.
  explicit AddressSpaceLimit(size_t nHeadroom) {
    getrlimit(RLIMIT_AS, &m_old);
    // Starting from the old values keeps the hard limit untouched. Only the soft limit is lowered,
    // so the destructor can raise it again without privileges.
    rlimit limit = m_old;
    limit.rlim_cur = static_cast<rlim_t>(CurrentSize() + nHeadroom);
    setrlimit(RLIMIT_AS, &limit);
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_old); }

 private:
  static size_t CurrentSize() {
    // The first number in statm is the total virtual size in pages, the same quantity RLIMIT_AS
    // restricts.
    FILE* f = std::fopen("/proc/self/statm", "r");
    unsigned long nPages = 0;
    if (f != nullptr) {
      if (std::fscanf(f, "%lu", &nPages) != 1) nPages = 0;
      std::fclose(f);
    }
    return nPages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  }

  rlimit m_old;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kCanLimitAddressSpace = false;  // the sanitizers reserve vast shadow memory
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

TEST(FrameworkArchiveTest, HugeClaimedLengthFailsWithoutAllocating) {
  // The claimed lengths are 0x7FFFFFF0, 0x20000000 and 0xFFFFFFFF bytes, then 0x3FFFFFFF wide
  // units. Even the smallest is 512 MiB, twice the headroom set below, so reserving it up front
  // could not succeed under the cap.
  const Bytes claims[] = {
      {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'},
      {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x20, 'a', 'b', 'c'},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
      {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 0x00},
  };
  // Held by pointer so that the cap can be left out under the sanitizers. Once set, it lasts to
  // the end of the test and covers the array case too.
  std::unique_ptr<AddressSpaceLimit> limit;
  if (kCanLimitAddressSpace) limit = std::make_unique<AddressSpaceLimit>(256u << 20);

  for (const Bytes& bytes : claims) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    CString text;
    EXPECT_EQ(ArchiveCause(bytes, [&](CArchive& ar) { ar >> text; }), CArchiveException::endOfFile);

    // A pipe cannot tell how much is left: the string grows as data arrives instead.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The few bytes fit into the pipe's own buffer, so the write does not wait for a reader.
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // The write end must be closed before reading, or the reader would wait for more data instead
    // of meeting the end.
    close(fds[1]);
    CFile pipeFile(fds[0]);
    int nCause = -1;
    try {
      // Declared inside the try block, so the archive is gone before the descriptor it reads from
      // is closed.
      CArchive ar(&pipeFile, CArchive::load);
      ar >> text;
    } catch (CArchiveException* e) {
      nCause = e->m_cause;
      e->Delete();
    }
    close(fds[0]);
    EXPECT_EQ(nCause, CArchiveException::endOfFile);
  }

  // A count the data cannot back fails the same way for arrays.
  CDWordArray values;
  // The count claims 0x7FFFFFF0 elements, and the data holds just one.
  EXPECT_EQ(ArchiveCause({0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0},
                         [&](CArchive& ar) { values.Serialize(ar); }),
            CArchiveException::endOfFile);
}

TEST(FrameworkArchiveTest, ValuesAreLittleEndian) {
  Bytes bytes = Store([](CArchive& ar) {
    ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
       << static_cast<DWORD>(0x89ABCDEF) << 7 << 1.5f << -0.25;
  });
  // Low bytes come first throughout: -2 is FE FF FF FF, 1.5f (0x3FC00000) ends in C0 3F, and -0.25
  // is six zero bytes, then D0 BF. The values follow one another without padding, 27 bytes in all.
  Bytes expected = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD,
                    0xAB, 0x89, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,
                    0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF};
  EXPECT_EQ(bytes, expected);

  BYTE by;
  WORD w;
  LONG l;
  DWORD dw;
  int i;
  float f;
  double d;
  Load(bytes, [&](CArchive& ar) { ar >> by >> w >> l >> dw >> i >> f >> d; });
  EXPECT_EQ(by, 0x12);
  EXPECT_EQ(w, 0x3456);
  EXPECT_EQ(l, -2);
  EXPECT_EQ(dw, 0x89ABCDEFu);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.25);
}

TEST(FrameworkArchiveTest, WrongDirectionThrows) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  BYTE by = 0;
  // Written out by hand because ArchiveCause works on a loading archive, which serves only the
  // opposite case below.
  try {
    storing >> by;
    ADD_FAILURE() << "read from a storing archive";
  } catch (CArchiveException* e) {
    EXPECT_EQ(e->m_cause, CArchiveException::writeOnly);
    e->Delete();
  }
  EXPECT_EQ(ArchiveCause({1, 2}, [](CArchive& ar) { ar << static_cast<BYTE>(1); }),
            CArchiveException::readOnly);
}

// Mixes two-byte values, blocks of 10000 and blocks of 100, so buffered and bulk transfers have to
// keep their order. Each round takes 10102 bytes.
TEST(FrameworkArchiveTest, LargeAndSmallReadsAndWritesInterleave) {
  std::vector<BYTE> block(10000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<BYTE>(i * 7);
  Bytes bytes = Store([&](CArchive& ar) {
    for (int round = 0; round < 3; ++round) {
      ar << static_cast<WORD>(round);
      ar.Write(block.data(), static_cast<UINT>(block.size()));
      ar.Write(block.data(), 100);
    }
  });
  ASSERT_EQ(bytes.size(), 3 * (2 + 10000 + 100u));
  Load(bytes, [&](CArchive& ar) {
    std::vector<BYTE> big(10000), small(100);
    for (int round = 0; round < 3; ++round) {
      WORD w;
      ar >> w;
      EXPECT_EQ(w, round);
      EXPECT_EQ(ar.Read(big.data(), 10000), 10000u);
      EXPECT_EQ(big, block);
      EXPECT_EQ(ar.Read(small.data(), 100), 100u);
      EXPECT_EQ(0, std::memcmp(small.data(), block.data(), 100));
    }
    // At the end of the data Read reports 0 bytes and does not throw, unlike the >> operators.
    EXPECT_EQ(ar.Read(small.data(), 100), 0u);
  });
}

TEST(FrameworkArchiveTest, WorksOnASmallBufferOfTheCallers) {
  auto write = [](CArchive& ar) {
    ar << CString("a string longer than the buffer") << static_cast<DWORD>(0x01020304);
    ar.WriteCount(70000);
  };
  // The bytes made with the default buffer size are the reference: the size of the buffer must not
  // show in the output.
  Bytes expected = Store(write);
  CMemFile file;
  BYTE buffer[16];
  {
    // No Close here: leaving the block destroys the archive, which has to flush what its buffer
    // still holds before the length is taken. It also frees the buffer for the loading archive
    // below.
    CArchive ar(&file, CArchive::store, sizeof buffer, buffer);
    write(ar);
  }
  DWORD nLength = file.GetLength();
  BYTE* p = file.Detach();
  EXPECT_EQ(Bytes(p, p + nLength), expected);
  std::free(p);

  CMemFile input(expected.data(), static_cast<UINT>(expected.size()));
  CArchive ar(&input, CArchive::load, sizeof buffer, buffer);
  CString s;
  DWORD dw;
  ar >> s >> dw;
  EXPECT_STREQ(s, "a string longer than the buffer");
  EXPECT_EQ(dw, 0x01020304u);
  EXPECT_EQ(ar.ReadCount(), 70000u);
}

// Three words are 6 bytes, but the archive has read further ahead into its buffer. Flush moves the
// file back to the first unread byte, and the next read carries on there with the value 3.
TEST(FrameworkArchiveTest, FlushWhileLoadingGivesBackTheReadAhead) {
  Bytes bytes = Store([](CArchive& ar) {
    for (WORD w = 0; w < 100; ++w) ar << w;
  });
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  WORD w;
  ar >> w >> w >> w;
  ar.Flush();
  EXPECT_EQ(file.GetPosition(), 6u);
  ar >> w;
  EXPECT_EQ(w, 3);
}

// WriteString adds no length and no line end. ReadString cuts at the line feed and drops a
// carriage return before it. An empty line still counts as a line, and so does a last one with no
// line end. The second byte of ソ in CP932 is 0x5C, the backslash, and must come through unchanged.
TEST(FrameworkArchiveTest, TextLines) {
  Bytes bytes = Store([](CArchive& ar) {
    ar.WriteString("first\r\n");
    ar.WriteString("\n");
    ar.WriteString("ソ last");
  });
  std::vector<std::string> lines;
  Load(bytes, [&](CArchive& ar) {
    CString line;
    while (ar.ReadString(line)) lines.push_back(static_cast<LPCTSTR>(line));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "", "ソ last"}));
}

TEST(FrameworkArchiveTest, ObjectsAreWrittenOnceWithTheirClassOnce) {
  // The two parts point at each other, so storing one reaches the other and then comes back to the
  // first.
  CFwArchivePart first("a", 1), second("b", 2);
  first.m_pPeer = &second;
  second.m_pPeer = &first;
  Bytes bytes =
      Store([&](CArchive& ar) { ar << &first << &second << static_cast<CObject*>(nullptr); });

  const char kName[] = "CFwArchivePart";
  // A new class starts with the tag 0xFFFF, then its schema 3, the name length 14 and the name
  // without its terminator. Classes and objects share one numbering from 1: the class is 1, first
  // is 2, second is 3. In a tag the high bit means a class, so 0x8001 is a new object of class 1,
  // and tag 0 is null.
  Bytes expected = {0xFF, 0xFF, 0x03, 0x00, 14, 0x00};
  expected.insert(expected.end(), kName, kName + 14);
  // first: its name, value, then its peer, a new object of a class already seen (index 1).
  expected = Concat(
      expected, {0x01, 'a', 0x01, 0x00, 0x00, 0x00, 0x01, 0x80, 0x01, 'b', 0x02, 0x00, 0x00, 0x00});
  // second's peer is first (index 2); then second itself again (index 3), then null.
  expected = Concat(expected, {0x02, 0x00, 0x03, 0x00, 0x00, 0x00});
  EXPECT_EQ(bytes, expected);

  Load(bytes, [](CArchive& ar) {
    CFwArchivePart* pFirst = nullptr;
    CFwArchivePart* pSecond = nullptr;
    CFwArchivePart sentinel;
    // Starts out non-null, so the check below shows that the null record really was assigned.
    CObject* pNull = &sentinel;
    ar >> pFirst >> pSecond >> pNull;
    ASSERT_NE(pFirst, nullptr);
    EXPECT_STREQ(pFirst->m_strName, "a");
    EXPECT_EQ(pFirst->m_lValue, 1);
    // An object must be entered in the index before its fields are read. Otherwise the reference
    // back to first, met while first is still loading, would not resolve.
    EXPECT_EQ(pFirst->m_pPeer, pSecond);
    EXPECT_EQ(pSecond->m_pPeer, pFirst);
    EXPECT_STREQ(pSecond->m_strName, "b");
    EXPECT_EQ(pNull, nullptr);
    delete pFirst;
    delete pSecond;
  });
}

TEST(FrameworkArchiveTest, DamagedObjectRecordsFailWithTheirCause) {
  CFwArchivePart part("x", 5);
  Bytes good = Store([&](CArchive& ar) { ar << &part; });

  Bytes wrongSchema = good;
  // Byte 2 is the low byte of the schema, after the two-byte new-class tag.
  wrongSchema[2] = 0x04;
  Bytes unknownClass = good;
  // The name starts at byte 6, after tag, schema and length, so this turns its fourth letter, A,
  // into Z and no registered class matches.
  unknownClass[6 + 3] = 'Z';
  struct Case {
    const char* what;
    Bytes bytes;
    // Null asks for no particular class.
    const CRuntimeClass* pRequested;
    int nCause;
  };
  // The tag 0x8005 names class 5 and 0x0007 names object 7, with nothing loaded before them.
  // 0x7FFF announces a 32-bit tag, of which one byte is there. Ten bytes of the good record leave
  // four of the name's fourteen letters.
  const Case cases[] = {
      {"schema", wrongSchema, nullptr, CArchiveException::badSchema},
      {"unknown class", unknownClass, nullptr, CArchiveException::badClass},
      {"other class asked for", good, RUNTIME_CLASS(CStringList), CArchiveException::badClass},
      {"class index never seen", {0x05, 0x80}, nullptr, CArchiveException::badIndex},
      {"object index never seen", {0x07, 0x00}, nullptr, CArchiveException::badIndex},
      {"big tag cut short", {0xFF, 0x7F, 0x01}, nullptr, CArchiveException::endOfFile},
      {"class name cut short", Bytes(good.begin(), good.begin() + 10), nullptr,
       CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ArchiveCause(c.bytes, [&](CArchive& ar) { delete ar.ReadObject(c.pRequested); }),
              c.nCause);
  }
}

TEST(FrameworkArchiveTest, VersionableSchemaHandsTheStoredVersionToTheObject) {
  Bytes bytes = Store([](CArchive& ar) {
    CFwArchiveVersioned v;
    ar << &v;
  });
  // Only the number 2 shows in the low schema byte; the versionable flag does not disturb it.
  EXPECT_EQ(bytes[2], 0x02);
  bytes[2] = 0x01;  // an older version of the object
  Load(bytes, [](CArchive& ar) {
    CObject* pOb = ar.ReadObject(RUNTIME_CLASS(CFwArchiveVersioned));
    ASSERT_NE(pOb, nullptr);
    EXPECT_EQ(static_cast<CFwArchiveVersioned*>(pOb)->m_nSchemaRead, 1u);
    delete pOb;
  });
}

TEST(FrameworkArchiveTest, ClassesThatCannotBeStoredAreRefused) {
  CStringList strings;
  CPtrList dynamicOnly;
  bool bRefused = false;
  try {
    // The refusal is a CNotSupportedException, not a CArchiveException, so ArchiveCause would not
    // catch it.
    Store([&](CArchive& ar) { ar << &dynamicOnly; });
  } catch (CNotSupportedException* e) {
    bRefused = true;
    e->Delete();
  }
  EXPECT_TRUE(bRefused);
  // A serializable collection goes through as an object with its class.
  strings.AddTail(CString("q"));
  Bytes bytes = Store([&](CArchive& ar) { ar << &strings; });
  Load(bytes, [](CArchive& ar) {
    CObject* pOb = ar.ReadObject(RUNTIME_CLASS(CStringList));
    ASSERT_NE(pOb, nullptr);
    ASSERT_TRUE(pOb->IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_STREQ(static_cast<CStringList*>(pOb)->GetHead(), "q");
    delete pOb;
  });
}

TEST(FrameworkArchiveTest, StoresAndLoadsThroughAFile) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array.
  char szDir[] = "/tmp/fwarchiveXXXXXX";
  ASSERT_NE(mkdtemp(szDir), nullptr);
  CString strPath = CString(szDir) + "/history.dat";
  {
    CFile file(strPath, CFile::modeCreate | CFile::modeWrite);
    // Declared after the file and so destroyed before it: the archive can still write out its
    // buffer while the file is open.
    CArchive ar(&file, CArchive::store);
    ar << CString("header");
    // The lengths run from 0 to 599 again and again, which uses both the one-byte and the 16-bit
    // prefix and fills the archive's buffer many times over.
    for (int i = 0; i < 2000; ++i) ar << Pattern(i % 600);
  }
  CFile file(strPath, CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CString s;
  ar >> s;
  EXPECT_STREQ(s, "header");
  for (int i = 0; i < 2000; ++i) {
    ar >> s;
    ASSERT_TRUE(s == Pattern(i % 600)) << i;
  }
  // All records are used up, so one more read must report the end of the file.
  int nCause = -1;
  try {
    ar >> s;
  } catch (CArchiveException* e) {
    nCause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(nCause, CArchiveException::endOfFile);
  // The archive lets go of the file before the file is closed, and the file is removed before
  // rmdir, which takes only an empty directory.
  ar.Close();
  file.Close();
  CFile::Remove(strPath);
  rmdir(szDir);
}

}  // namespace
