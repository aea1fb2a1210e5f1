// CString: shared buffers, multibyte-aware searching and case, editing, formatting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/Module.h"
#include "framework/ModuleChain.h"
#include "framework/String.h"

namespace {

// Exercises CString as a counted byte string in code page 932, where positions and lengths are
// bytes but searching, trimming and case changes must treat a double-byte character as one unit.
// Copies share a buffer until one is written, which the tests observe by comparing buffer
// addresses. This helper passes the length explicitly, so text with zero bytes inside is compared
// in full.
std::string Str(const CString& s) { return std::string(static_cast<LPCTSTR>(s), s.GetLength()); }

// In CP932 "ソ" is 83 5C: its trail byte is a backslash. "ッ" is 83 62 (trail 'b'),
// "ア" is 83 41 (trail 'A').
const char kSo[] = "\x83\x5C";
const char kSmallTsu[] = "\x83\x62";
const char kA[] = "\x83\x41";

// The tests below write Japanese text as plain literals, so they only mean something if the
// compiler emits CP932 bytes for them.
TEST(FrameworkStringTest, LiteralsAreCodePageBytes) {
  EXPECT_EQ(Str("ソ"), kSo);
  EXPECT_EQ(Str("ッ"), kSmallTsu);
}

TEST(FrameworkStringTest, CopiesShareOneBufferUntilOneIsWritten) {
  CString a("shared text");
  CString b = a;
  CString c;
  c = b;
  EXPECT_EQ(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b));
  EXPECT_EQ(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(c));

  // Only the string being written moves to a buffer of its own; a and c go on sharing the old one.
  b.SetAt(0, 'S');
  EXPECT_NE(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(b));
  EXPECT_STREQ(a, "shared text");
  EXPECT_STREQ(b, "Shared text");
  EXPECT_EQ(static_cast<LPCTSTR>(a), static_cast<LPCTSTR>(c));

  // Every way of writing unshares first.
  const std::vector<void (*)(CString&)> writers = {
      [](CString& s) { s.MakeUpper(); },
      [](CString& s) { s += "!"; },
      [](CString& s) { s.GetBuffer(0)[0] = 'X'; },
      [](CString& s) { s.Replace('t', 'T'); },
      [](CString& s) { s.Delete(0); },
      [](CString& s) { s.TrimRight('t'); },
      [](CString& s) { s.MakeReverse(); },
  };
  // The copy shares the original's buffer when the writer runs, so a write in place would show up
  // in the original. The second check makes sure that the writer did change something.
  for (auto write : writers) {
    CString original("shared text");
    CString copy = original;
    write(copy);
    EXPECT_STREQ(original, "shared text");
    EXPECT_STRNE(copy, "shared text");
  }
}

TEST(FrameworkStringTest, CopiesOnManyThreadsShareSafely) {
  const CString shared("text every thread copies");
  std::vector<std::thread> threads;
  // Each thread counts in its own element, so no lock is needed, and the totals are read only
  // after the joins.
  std::vector<int> nGood(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&shared, &nGood, t] {
      for (int i = 0; i < 20000; ++i) {
        CString copy = shared;
        CString again;
        again = copy;
        // Even rounds write to a shared copy and force it to separate, while odd rounds only take
        // and drop references. Both kinds run against the other threads' use of the same buffer.
        if (i % 2 == 0) again.MakeUpper();
        if (copy == shared && (i % 2 == 1 || again == "TEXT EVERY THREAD COPIES")) ++nGood[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int n : nGood) EXPECT_EQ(n, 20000);
  EXPECT_STREQ(shared, "text every thread copies");
}

TEST(FrameworkStringTest, LockedBufferIsNeverShared) {
  CString a("locked");
  LPTSTR p = a.LockBuffer();
  // Writes through p bypass the unsharing that SetAt and the like perform, so a copy made during
  // the lock must get its own buffer. After UnlockBuffer, copies share again.
  CString b = a;
  EXPECT_NE(static_cast<LPCTSTR>(b), p);
  p[0] = 'L';
  EXPECT_STREQ(b, "locked");
  a.UnlockBuffer();
  CString c = a;
  EXPECT_EQ(static_cast<LPCTSTR>(c), static_cast<LPCTSTR>(a));
  EXPECT_STREQ(c, "Locked");
}

TEST(FrameworkStringTest, FindNeverMatchesATrailByte) {
  CString s = CString("ソ") + "\\x\\";  // 83 5C 5C 'x' 5C
  EXPECT_EQ(s.Find('\\'), 2);
  // The positions are bytes: the double-byte character fills 0 and 1, the backslashes are at 2 and
  // 4, and x is at 3.
  EXPECT_EQ(s.Find('\\', 3), 4);
  EXPECT_EQ(s.Find("\\"), 2);
  EXPECT_EQ(s.Find("\\x"), 2);
  EXPECT_EQ(s.Find("x", 5), -1);
  // An empty search text matches at the start position itself.
  EXPECT_EQ(s.Find("", 3), 3);
  EXPECT_EQ(s.ReverseFind('\\'), 4);
  EXPECT_EQ(CString("ソ").ReverseFind('\\'), -1);
  EXPECT_EQ(CString("ソ").Find('\\'), -1);
  // The earliest position in the string wins, not the first character of the set: the backslash at
  // 2 comes before the x at 3.
  EXPECT_EQ(s.FindOneOf("x\\"), 2);
  EXPECT_EQ(CString("aソb").FindOneOf("ソ"), 1);
  EXPECT_EQ(CString("ッb").Find('b'), 2);
  EXPECT_EQ(CString("ッ").Find("b"), -1);
  EXPECT_EQ(s.Find('\\', 100), -1);
}

TEST(FrameworkStringTest, CaseChangesNeverSplitADoubleByteCharacter) {
  CString s = CString("aッbア") + "z";
  s.MakeUpper();
  // Changing single bytes would turn the trail byte 62 into 42 here, and 41 into 61 in the
  // lower-case step, making different characters.
  EXPECT_EQ(Str(s), std::string("A") + kSmallTsu + "B" + kA + "Z");
  s.MakeLower();
  EXPECT_EQ(Str(s), std::string("a") + kSmallTsu + "b" + kA + "z");

  CString wide("ａｂ");
  wide.MakeUpper();
  EXPECT_EQ(wide, CString("ＡＢ"));

  // Each piece between zero bytes is converted.
  CString zeros("ab\0cd", 5);
  zeros.MakeUpper();
  EXPECT_EQ(Str(zeros), std::string("AB\0CD", 5));
}

TEST(FrameworkStringTest, ReverseKeepsDoubleByteCharactersWhole) {
  CString s("aソbッ");
  // Bytes 61 83 5C 62 83 62 must become 83 62 62 83 5C 61: the order of characters is reversed,
  // but each pair keeps its lead byte first.
  s.MakeReverse();
  EXPECT_EQ(Str(s), std::string(kSmallTsu) + "b" + kSo + "a");
}

TEST(FrameworkStringTest, EditsStepOverDoubleByteCharacters) {
  CString s("ソ\\");
  // One replacement, not two: the first 5C is a trail byte.
  EXPECT_EQ(s.Replace('\\', '/'), 1);
  EXPECT_EQ(Str(s), std::string(kSo) + "/");

  s = "ソ\\ソ";
  EXPECT_EQ(s.Remove('\\'), 1);
  EXPECT_EQ(Str(s), std::string(kSo) + kSo);

  s = "ソ";
  // The last byte equals the character to trim but is half of another one, so nothing may be
  // removed.
  s.TrimRight('\\');
  EXPECT_EQ(Str(s), kSo);
  s.TrimRight("\\ ");
  EXPECT_EQ(Str(s), kSo);
  s = "ソ\\\\";
  s.TrimRight('\\');
  EXPECT_EQ(Str(s), kSo);

  EXPECT_EQ(CString("ソ\\ab").SpanExcluding("\\"), CString("ソ"));
  EXPECT_EQ(CString("\\\\ソ").SpanIncluding("\\"), CString("\\\\"));
  EXPECT_EQ(CString("ソソaソ").SpanIncluding("ソ"), CString("ソソ"));
}

TEST(FrameworkStringTest, MidLeftRightClampToTheString) {
  const CString s("abcdef");
  struct Case {
    int nFirst, nCount;
    const char* mid;
  };
  // A negative start counts as 0 with the count unchanged, so (-3, 2) gives "ab". A count past the
  // end is cut, and a negative count or a start at or past the end gives an empty string.
  const Case mids[] = {{0, 3, "abc"}, {2, 2, "cd"},  {4, 10, "ef"}, {6, 1, ""},
                       {10, 2, ""},   {-3, 2, "ab"}, {2, -1, ""},   {0, 6, "abcdef"}};
  for (const Case& c : mids)
    EXPECT_STREQ(s.Mid(c.nFirst, c.nCount), c.mid) << c.nFirst << "," << c.nCount;
  EXPECT_STREQ(s.Mid(3), "def");
  EXPECT_STREQ(s.Mid(-1), "abcdef");
  EXPECT_STREQ(s.Mid(7), "");
  const std::pair<int, const char*> lefts[] = {
      {0, ""}, {2, "ab"}, {6, "abcdef"}, {9, "abcdef"}, {-2, ""}};
  for (auto [n, text] : lefts) EXPECT_STREQ(s.Left(n), text) << n;
  const std::pair<int, const char*> rights[] = {
      {0, ""}, {2, "ef"}, {6, "abcdef"}, {9, "abcdef"}, {-2, ""}};
  for (auto [n, text] : rights) EXPECT_STREQ(s.Right(n), text) << n;
}

TEST(FrameworkStringTest, EditingByPosition) {
  CString s("helo");
  EXPECT_EQ(s.Insert(2, 'l'), 5);
  // A position past the end appends and a negative one inserts at the front, so the text goes from
  // "hello" to "helloo!" and then ">helloo!". The calls return the new length.
  EXPECT_EQ(s.Insert(100, "o!"), 7);
  EXPECT_EQ(s.Insert(-5, '>'), 8);
  EXPECT_STREQ(s, ">helloo!");
  EXPECT_EQ(s.Delete(6), 7);
  EXPECT_EQ(s.Delete(0, 1), 6);
  EXPECT_EQ(s.Delete(5, 100), 5);
  // Deleting past the end changes nothing and still returns the current length.
  EXPECT_EQ(s.Delete(9, 1), 5);
  EXPECT_STREQ(s, "hello");
  EXPECT_EQ(s.Replace("l", "LL"), 2);
  EXPECT_STREQ(s, "heLLLLo");
  // Matches don't overlap, so "LLLL" holds two of them. An empty search text, tried below, matches
  // nothing.
  EXPECT_EQ(s.Replace("LL", ""), 2);
  EXPECT_STREQ(s, "heo");
  EXPECT_EQ(s.Replace("", "x"), 0);

  CString t("  \t text \r\n");
  t.TrimLeft();
  EXPECT_STREQ(t, "text \r\n");
  t.TrimRight();
  EXPECT_STREQ(t, "text");
  t = "xxtextxx";
  t.TrimLeft('x');
  // The argument is a set of characters, not a suffix: "textxx" loses x, x, t and x, and stops at
  // the e.
  t.TrimRight("xt");
  EXPECT_STREQ(t, "te");
}

TEST(FrameworkStringTest, ComparisonsAndConcatenation) {
  CString abc("abc");
  EXPECT_TRUE(abc == "abc");
  EXPECT_TRUE("abc" == abc);
  EXPECT_TRUE(abc != CString("abd"));
  EXPECT_TRUE(abc < "abd");
  EXPECT_TRUE("abb" < abc);
  EXPECT_TRUE(abc <= abc);
  EXPECT_TRUE(abc >= "ab");
  EXPECT_TRUE(CString("b") > abc);
  EXPECT_EQ(abc.CompareNoCase("ABC"), 0);
  EXPECT_LT(abc.Compare("ABC"), 1000);
  EXPECT_GT(abc.Compare("ABC"), 0);
  // Double-byte characters order after single-byte ones as lead * 256 + trail.
  EXPECT_GT(CString("ア").Compare("z"), 0);
  // The values compared are 0x8341 and 0x8343, both far above any single byte.
  EXPECT_LT(CString("ア").Compare("イ"), 0);

  CString s = abc + "-" + 'x' + CString("yz");
  EXPECT_STREQ(s, "abc-xyz");
  EXPECT_STREQ('>' + abc, ">abc");
  // The source is the string's own buffer, so its text must survive the growth from 7 to 14
  // characters.
  s += s;
  EXPECT_STREQ(s, "abc-xyzabc-xyz");
  s += '!';
  EXPECT_STREQ(s, "abc-xyzabc-xyz!");
}

TEST(FrameworkStringTest, LengthsAreExplicitSoAnyBytesFit) {
  CString s("a\0b\0", 4);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s.Find('b'), 2);
  CString copy = s;
  copy += CString("\0z", 2);
  // Four bytes plus two, with the zero at the end of the first part kept: a zero byte is content
  // here, not an end mark.
  EXPECT_EQ(Str(copy), std::string("a\0b\0\0z", 6));
  EXPECT_EQ(copy.Mid(4), CString("\0z", 2));
  EXPECT_EQ(copy.Mid(4).GetLength(), 2);
  EXPECT_EQ(CString('x', 3), CString("xxx"));
  EXPECT_TRUE(CString('x', 0).IsEmpty());
}

TEST(FrameworkStringTest, FormatHasPrintfSemanticsAtAnyLength) {
  CString s;
  s.Format("%d|%5s|%-3c|%05.1f|%x", 42, "ab", 'z', 3.14159, 255u);
  EXPECT_STREQ(s, "42|   ab|z  |003.1|ff");
  CString big('q', 5000);
  s.Format("<%s>", static_cast<LPCTSTR>(big));
  EXPECT_EQ(s.GetLength(), 5002);
  EXPECT_EQ(s.Mid(1, 5000), big);
  s = "self";
  // Both arguments point into the buffer that Format is about to replace, so the result must be
  // complete before the old text is let go.
  s.Format("%s and %s", static_cast<LPCTSTR>(s), static_cast<LPCTSTR>(s));
  EXPECT_STREQ(s, "self and self");
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
}

TEST(FrameworkStringTest, DirectBufferAccess) {
  CString s("abc");
  LPTSTR p = s.GetBuffer(10);
  std::strcpy(p, "abcdefghij");
  // Without an argument the length is measured again up to the terminator, which is needed because
  // strcpy wrote behind the string's back. A number, as in ReleaseBuffer(4) below, sets the length
  // directly.
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "abcdefghij");
  EXPECT_EQ(s.GetLength(), 10);
  p = s.GetBuffer(0);
  s.ReleaseBuffer(4);
  EXPECT_STREQ(s, "abcd");
  s.FreeExtra();
  EXPECT_STREQ(s, "abcd");
  // Sets the length to 6 at once and keeps the first four characters, so only positions 4 and 5
  // need filling and no ReleaseBuffer follows.
  p = s.GetBufferSetLength(6);
  p[4] = 'x';
  p[5] = 'y';
  EXPECT_STREQ(s, "abcdxy");
  EXPECT_EQ(s.GetLength(), 6);
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s, "");
}

TEST(FrameworkStringTest, CharactersOutOfRangeAreIgnored) {
  CString s("ab");
  EXPECT_EQ(s.GetAt(1), 'b');
  EXPECT_EQ(s[5], '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
  // Index 2 is the length of "ab", so a write there would overwrite the terminator.
  s.SetAt(2, 'x');
  s.SetAt(-1, 'x');
  EXPECT_STREQ(s, "ab");
}

TEST(FrameworkStringTest, WideTextIsConvertedToTheCodePage) {
  const WCHAR text[] = {0x3042, 'A', 0x0E01, 0};  // あ, A, a Thai letter CP932 lacks
  CString s(text);
  EXPECT_EQ(s, CString("あA?"));
  s = static_cast<LPCWSTR>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(FrameworkStringTest, LoadStringReadsTheResourceModulesStringTable) {
  // Block 7 holds ids 96..111; id 97 is its second string.
  std::u16string units = u"\u3053\u3093";
  // Static, so the bytes stay alive after the test returns; AddResource is given a pointer to
  // them.
  static std::vector<BYTE> block;
  // Each string is a 16-bit count followed by that many UTF-16 units, low byte first. The count 0
  // is the empty string for id 96, and the count 2 begins id 97.
  block = {0, 0, static_cast<BYTE>(units.size()), 0};
  for (char16_t c : units) {
    block.push_back(static_cast<BYTE>(c & 0xFF));
    block.push_back(static_cast<BYTE>(c >> 8));
  }
  base::AddResource(nullptr, RT_STRING, MAKEINTRESOURCE(7), block.data(),
                    static_cast<DWORD>(block.size()));
  ASSERT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
  CString s("old");
  EXPECT_TRUE(s.LoadString(97));
  EXPECT_EQ(s, CString("こん"));
  EXPECT_EQ(CString(MAKEINTRESOURCE(97)), CString("こん"));
  // The block ends after id 97, so 98 isn't there. A failed load empties the string instead of
  // leaving the earlier text.
  EXPECT_FALSE(s.LoadString(98));
  EXPECT_TRUE(s.IsEmpty());
  CString f;
  // An unsigned argument selects the overload that loads the format text from the string table.
  f.Format(97u);
  EXPECT_EQ(f, CString("こん"));
}

}  // namespace
