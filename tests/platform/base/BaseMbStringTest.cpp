/*
 * Checks that the CP932 string functions work on whole characters: comparing, case mapping,
 * searching, stepping and classifying. The danger throughout is a trail byte that equals an ASCII
 * letter, a backslash or a lead byte, so the texts are chosen to give a wrong answer to code that
 * looks at single bytes. Most expectations are fixed by hand; the random search test takes them
 * from a simple character-by-character walk instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/mbstring.h"
#include "base/winbase.h"

namespace {

const unsigned char* U(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

// Comparison results are only compared by sign, as their size carries no meaning.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(BaseMbString, MbscmpOrdersByCharacterValue) {
  // ｱ is the single byte B1 and あ is 82 A0. Comparing first bytes would put あ first, but as
  // character values 0x82A0 is above 0xB1.
  std::vector<std::string> texts = {"b", "B", "a", "ｱ", "あ"};
  std::sort(texts.begin(), texts.end(), [](const std::string& x, const std::string& y) {
    return _mbscmp(U(x.c_str()), U(y.c_str())) < 0;
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "b", "ｱ", "あ"}));

  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "abc", 0},   {"ab", "abc", -1},       {"abc", "ab", 1},
      {"ab\x82", "ab", 0},  // a lead byte at the very end is the end
      {"ab\x82", "abc", -1}, {"\xB1", "z", 1},  // unsigned
      {"亜", "ｱ", 1},       {"Ａ", "ａ", -1},        {"aあ", "aい", -1},
  };
  // Behind long equal prefixes too, whose trail bytes look like lead bytes.
  std::string kanji;
  for (int i = 0; i < 20; ++i) kanji += "亜";
  // Lengths of 0, 7, 8, 40 and 41 bytes put the first difference at varying offsets, and the
  // leading x shifts each kanji to an odd one.
  const std::string prefixes[] = {"", "abcdefg", "abcdefgh", kanji, "x" + kanji};
  for (const std::string& prefix : prefixes) {
    for (const Case& c : cases) {
      std::string a = prefix + c.a;
      std::string b = prefix + c.b;
      EXPECT_EQ(Sign(_mbscmp(U(a.c_str()), U(b.c_str()))), c.sign) << a << " / " << b;
      EXPECT_EQ(Sign(_mbscmp(U(b.c_str()), U(a.c_str()))), -c.sign) << b << " / " << a;
    }
    std::string x = prefix + "\x88\x9F";
    std::string y = prefix + "\x88\xA0";  // the texts differ in a trail byte only
    EXPECT_LT(_mbscmp(U(x.c_str()), U(y.c_str())), 0) << prefix;
  }
  EXPECT_EQ(_mbscmp(nullptr, U("a")), _NLSCMPERROR);
}

TEST(BaseMbString, CaseInsensitiveAndCountedComparisons) {
  EXPECT_EQ(_mbsicmp(U("Quillet"), U("qUILLET")), 0);
  EXPECT_EQ(_mbsicmp(U("ＡＢｃ"), U("ａｂＣ")), 0);
  // ア (83 41) and 83 61 differ only in a trail byte that looks like a letter.
  EXPECT_NE(_mbsicmp(U("ア"), U("\x83\x61")), 0);
  // Without case folding the result would be reversed, since 'a' (61) is above 'B' (42).
  EXPECT_LT(_mbsicmp(U("apple"), U("BANANA")), 0);
  // The count is in characters: two cover the 4 bytes of あい, and the third is the first to differ.
  EXPECT_EQ(_mbsncmp(U("あいう"), U("あいえ"), 2), 0);
  EXPECT_LT(_mbsncmp(U("あいう"), U("あいえ"), 3), 0);
  EXPECT_EQ(_mbsncmp(U("ab"), U("ab"), 10), 0);
}

TEST(BaseMbString, CaseMappingKeepsTrailBytes) {
  // The first 61 is a trail byte and must stay, while the single 'a' and the full-width ａ (82 81)
  // change.
  unsigned char s[] = {0x83, 0x61, 'a', 0x82, 0x81, 0x83, 0x5C, 'z', 0};
  _mbsupr(s);
  const unsigned char up[] = {0x83, 0x61, 'A', 0x82, 0x60, 0x83, 0x5C, 'Z', 0};
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s)), std::string(reinterpret_cast<const char*>(up)));
  unsigned char t[] = "Aア\x82\x60Z";
  _mbslwr(t);
  EXPECT_STREQ(reinterpret_cast<char*>(t), "aアａz");
  EXPECT_EQ(_mbctoupper('q'), static_cast<unsigned>('Q'));
  // Double-byte characters are passed as lead << 8 | trail. Full-width cases lie 0x21 apart:
  // 0x8281 - 0x21 = 0x8260.
  EXPECT_EQ(_mbctoupper(0x8281), 0x8260u);
  EXPECT_EQ(_mbctolower(0x8279), 0x829Au);
  EXPECT_EQ(_mbctolower(0x8341), 0x8341u);
}

TEST(BaseMbString, SearchesNeverMatchATrailByte) {
  // ソ is 83 5C: its trail byte is '\'.
  EXPECT_EQ(_mbsstr(U("ソフト"), U("\\")), nullptr);
  // The characters start at offsets 0, 2 and 3 and the terminator is at 5. A byte search for '\'
  // would stop at 1 going forwards and at 4 going backwards.
  const unsigned char* s = U("ソ\\ソ");
  EXPECT_EQ(_mbsstr(s, U("\\")), s + 2);
  EXPECT_EQ(_mbschr(s, '\\'), s + 2);
  EXPECT_EQ(_mbsrchr(s, '\\'), s + 2);
  EXPECT_EQ(_mbschr(s, 0x835C), s);
  EXPECT_EQ(_mbsrchr(s, 0x835C), s + 3);
  EXPECT_EQ(_mbschr(s, 0), s + 5);
  // 亜亜 is 88 9F 88 9F: "9F 88" straddles two characters.
  EXPECT_EQ(_mbsstr(U("亜亜"), U("\x9F\x88")), nullptr);
  const unsigned char* t = U("x亜亜");
  EXPECT_EQ(_mbsstr(t, U("亜")), t + 1);
  EXPECT_EQ(_mbsstr(t, U("")), t);
}

// Against a plain walk over random texts rich in bytes that can be both lead and trail,
// including runs longer than any short look back.
TEST(BaseMbString, FindAgreesWithACharacterWalk) {
  const char* pieces[] = {"亜", "\x88\x88", "ソ", "a", "\\", "ｱ", "\x9F\x9F", "\xE0\x40"};
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(932);
  // Reference search: it tries a match only where a character starts, and does not ask whether the
  // match also ends on a character boundary.
  auto naive = [](const std::string& s, const std::string& what, size_t from) -> ptrdiff_t {
    for (size_t p = 0; p <= s.size(); p += mbcs::CharLength(s.data() + p, s.data() + s.size())) {
      if (p >= from && s.compare(p, what.size(), what) == 0 && p + what.size() <= s.size())
        return static_cast<ptrdiff_t>(p);
      if (p == s.size()) break;
    }
    return -1;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    int n = static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) s += pieces[rng() % 8];
    std::string what;
    int m = 1 + static_cast<int>(rng() % 3);
    for (int i = 0; i < m; ++i) what += pieces[rng() % 8];
    // About half of the longer needles lose their first byte and perhaps some of their end, so
    // they may begin with a trail byte, as 9F 88 cut from 亜亜 does.
    if (rng() % 2 && what.size() > 1) what = what.substr(1, 1 + rng() % (what.size() - 1));
    ASSERT_EQ(mbcs::Find(s.data(), s.size(), what.data(), what.size(), 0), naive(s, what, 0))
        << round;
  }
  // 80 bytes of 88 make 40 whole characters, so 89 starts one at offset 80. One more 88 in front
  // shifts the pairing, and only the parity of the whole run tells the two cases apart.
  std::string run(80, '\x88');
  run += "\x89\x9F";
  EXPECT_EQ(mbcs::Find(run.data(), run.size(), "\x89\x9F", 2, 0), 80);
  run = "\x88" + run;  // now 88 89 is a character and 9F stands alone
  EXPECT_EQ(mbcs::Find(run.data(), run.size(), "\x89\x9F", 2, 0), -1);
  EXPECT_EQ(mbcs::Find(run.data(), run.size(), "\x88\x89", 2, 0), 80);
}

TEST(BaseMbString, CharacterHelpers) {
  const char* s = "aソ\\ソ";
  size_t len = 6;
  EXPECT_EQ(mbcs::FindChar(s, len, '\\', 0), 3);
  // The start offset 2 lies inside the first ソ, so the next whole one is found; the result still
  // counts from the start of the text.
  EXPECT_EQ(mbcs::FindChar(s, len, 0x835C, 2), 4);
  EXPECT_EQ(mbcs::ReverseFindChar(s, len, 0x835C), 4);
  EXPECT_EQ(mbcs::ReverseFindChar(s, len, 'q'), -1);
  EXPECT_EQ(mbcs::CharLength(s + 1, s + len), 2u);
  // The range ends after the lead byte of ソ, so that byte counts as a character of length 1.
  EXPECT_EQ(mbcs::CharLength(s + 4, s + 5), 1u);
  // A lead byte with no trail before the terminator is not counted.
  EXPECT_EQ(_mbslen(U("aあ\x82")), 2u);
  EXPECT_EQ(_mbslen(U("ｱｲｳ")), 3u);
  const unsigned char* t = U("aソb");
  EXPECT_EQ(_mbsinc(t + 1), t + 3);
  EXPECT_EQ(_mbsdec(t, t + 3), t + 1);
  EXPECT_EQ(_mbsdec(t, t), nullptr);
  EXPECT_TRUE(_ismbbtrail(0x5C));
  // 7F is the gap within the trail range 40 to FC, and 3F lies just below it.
  EXPECT_FALSE(_ismbbtrail(0x7F));
  EXPECT_FALSE(_ismbbtrail(0x3F));
}

TEST(BaseMbString, CharacterClasses) {
  // Full-width letters, digits and the space 0x8140 belong to the classes, but kana do not: 0x8341
  // ends in 41, the value of 'A', and is still no letter.
  struct Case {
    unsigned c;
    bool alpha, digit, space;
  } cases[] = {
      {'a', true, false, false},    {'Z', true, false, false},     {'7', false, true, false},
      {' ', false, false, true},    {'\t', false, false, true},    {'_', false, false, false},
      {0xB1, false, false, false},  {0x8260, true, false, false},  {0x829A, true, false, false},
      {0x824F, false, true, false}, {0x8258, false, true, false},  {0x8140, false, false, true},
      {0x82A0, false, false, false}, {0x8341, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_ismbcalpha(c.c) != 0, c.alpha) << std::hex << c.c;
    EXPECT_EQ(_ismbcdigit(c.c) != 0, c.digit) << std::hex << c.c;
    EXPECT_EQ(_ismbcalnum(c.c) != 0, c.alpha || c.digit) << std::hex << c.c;
    EXPECT_EQ(_ismbcspace(c.c) != 0, c.space) << std::hex << c.c;
  }
}
