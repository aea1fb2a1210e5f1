/*
 * These tests call the string functions of base/winbase.h directly and compare their results with
 * fixed texts, lengths and orderings. Literals with kanji and kana put double-byte characters
 * among the single-byte ones. Output goes to local buffers, so no state passes from one test to
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winbase.h"

TEST(BaseString, CopyAndConcatenate) {
  char buf[8];
  // The count includes the terminating zero: 5 leaves room for abcd, and 1 for the zero alone.
  lstrcpynA(buf, "abcdefghij", 5);
  EXPECT_STREQ(buf, "abcd");
  lstrcpynA(buf, "ab", 5);
  EXPECT_STREQ(buf, "ab");
  lstrcpynA(buf, "xyz", 1);
  EXPECT_STREQ(buf, "");
  lstrcpyA(buf, "ab");
  lstrcatA(buf, "cd");
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(lstrlenA(buf), 4);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrcpyA(nullptr, "a"), nullptr);
}

TEST(BaseString, ComparisonsSortLikeTheLocale) {
  // Lower case before upper case of the same letter, letters together regardless of case.
  std::vector<const char*> order = {"-", "1", "a", "A", "ab", "b", "B", "ｱ", "あ"};
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = 0; j < order.size(); ++j) {
      // Only the sign of the result counts, so both sides are reduced to -1, 0 or 1 before
      // comparing.
      int r = lstrcmpA(order[i], order[j]);
      EXPECT_EQ((r > 0) - (r < 0), (i > j) - (i < j)) << order[i] << " / " << order[j];
    }
  EXPECT_EQ(lstrcmpiA("Quillet", "qUILLET"), 0);
  EXPECT_EQ(lstrcmpiA("ａＢ", "Ａｂ"), 0);
  EXPECT_LT(lstrcmpiA("apple", "Banana"), 0);
  EXPECT_GT(lstrcmpiA("b", "A"), 0);
  // In code page 932 the second byte of ア is 0x41, an ASCII A, while the other has 0x61, an a.
  // Folding case byte by byte would make them equal.
  EXPECT_NE(lstrcmpiA("ア", "\x83\x61"), 0);
}

TEST(BaseString, WsprintfFormats) {
  char out[1100];
  struct Case {
    std::string got;
    const char* want;
  };
  // Copies the output before the next call overwrites it; taking n bytes checks the returned
  // length too.
  auto f = [&](int n, const char* want) { return Case{std::string(out, static_cast<size_t>(n)), want}; };
  LONG negative = -7;
  const WCHAR wide[] = {0x65E5, 'x', 0};
  Case cases[] = {
      f(wsprintfA(out, "%d|%u|%x|%X", -5, 3000000000u, 255, 255), "-5|3000000000|ff|FF"),
      f(wsprintfA(out, "%ld|%lu|%08lX", negative, static_cast<DWORD>(7), static_cast<DWORD>(0xBEEF)),
        "-7|7|0000BEEF"),
      f(wsprintfA(out, "%I64d|%hd", static_cast<LONGLONG>(-1) << 40, 70000), "-1099511627776|4464"),
      f(wsprintfA(out, "[%5d][%-5d][%05d]", 42, 42, 42), "[   42][42   ][00042]"),
      f(wsprintfA(out, "%s|%.2s|%-4s|%s", "あい", "abcdef", "x", static_cast<const char*>(nullptr)),
        "あい|ab|x   |(null)"),
      f(wsprintfA(out, "%S|%ls|%hs", wide, wide, "n"), "日x|日x|n"),
      f(wsprintfA(out, "%c%C%%", 'q', static_cast<WCHAR>(0x3042)), "qあ%"),
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(BaseString, WsprintfStopsAt1024Bytes) {
  std::string big(2000, 'x');
  char out[1100];
  EXPECT_EQ(wsprintfA(out, "%s", big.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  // Never half a double-byte character at the limit.
  std::string kanji = std::string(1022, 'a') + "亜亜";
  // 1022 bytes plus a two-byte character would make 1024, one over the limit of 1023, so the whole
  // character is dropped.
  EXPECT_EQ(wsprintfA(out, "%s", kanji.c_str()), 1022);
}
