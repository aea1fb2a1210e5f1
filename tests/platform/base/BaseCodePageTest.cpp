#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/mbstring.h"
#include "base/winbase.h"

namespace {

std::string U8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }


}  // namespace

TEST(BaseCodePage, LeadBytesAreTheCp932Ranges) {
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetOEMCP(), 932u);
  for (int b = 0; b < 256; ++b) {
    bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != 0, lead) << b;
    EXPECT_EQ(IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != 0, lead) << b;
    EXPECT_EQ(_ismbblead(static_cast<unsigned>(b)) != 0, lead) << b;
  }
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0x82));
}

// Walking forwards and then backwards must visit the same character starts, also where
// trail bytes have the value of lead bytes (亜 = 88 9F) or of '\' (ソ = 83 5C).
TEST(BaseCodePage, CharNextAndCharPrevVisitTheSameCharacterStarts) {
  const char* texts[] = {"亜亜亜", "aソ\\b", "ｱ亜ソｲ", "\x88\x9F\x88\x9F\x81", "表示ソフト", "abc"};
  for (const char* t : texts) {
    std::vector<const char*> starts;
    for (const char* p = t; *p; p = CharNextA(p)) starts.push_back(p);
    const char* end = t + std::char_traits<char>::length(t);
    EXPECT_EQ(CharNextA(end), end);
    const char* p = end;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      p = CharPrevA(t, p);
      EXPECT_EQ(p, *it) << t;
    }
    EXPECT_EQ(CharPrevA(t, t), t);
  }
  const char lone[] = "a\x82";
  EXPECT_EQ(CharNextA(lone + 1), lone + 2);
}

TEST(BaseCodePage, CaseMappingNeverTouchesATrailByte) {
  // ア = 83 41 and Ｂ = 82 61 have letter values as trail bytes; ｂ = 82 82 maps to Ｂ.
  char upper[] = "aアｂ\x82\x61z";
  CharUpperA(upper);
  EXPECT_STREQ(upper, "AアＢＢZ");
  char lower[] = "AアＢ\x83\x5CZ";
  CharLowerA(lower);
  EXPECT_STREQ(lower, "aアｂソz");
  EXPECT_EQ(CharUpperA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q'))),
            reinterpret_cast<LPSTR>(static_cast<uintptr_t>('Q')));
}

TEST(BaseCodePage, Utf8RoundTripOfJapaneseText) {
  // The compiler's CP932 literal on one side, UTF-8 on the other.
  const char* ansi = "日本語のテキスト、ｶﾀｶﾅ ①ⅱ～ソ表\\ \"x\"";
  std::string utf8 = U8(u8"日本語のテキスト、ｶﾀｶﾅ ①ⅱ～ソ表\\ \"x\"");
  EXPECT_EQ(mbcs::Utf8FromAnsi(ansi), utf8);
  EXPECT_EQ(mbcs::AnsiFromUtf8(utf8), ansi);
  EXPECT_EQ(mbcs::AnsiFromUtf16(mbcs::Utf16FromAnsi(ansi)), ansi);
  EXPECT_EQ(mbcs::Utf16FromAnsi(ansi), u"日本語のテキスト、ｶﾀｶﾅ ①ⅱ～ソ表\\ \"x\"");
}

// Long texts are converted a block at a time; a double-byte character may straddle
// any boundary, and half-width katakana triple in size.
TEST(BaseCodePage, LongTextsConvertWholeAtEveryAlignment) {
  for (size_t lead = 2040; lead < 2060; ++lead) {
    std::string ansi(lead, 'a');
    std::string utf8(lead, 'a');
    for (int i = 0; i < 700; ++i) {
      ansi += "あ表ｱ";
      utf8 += U8(u8"あ表ｱ");
    }
    ASSERT_EQ(mbcs::Utf8FromAnsi(ansi), utf8) << lead;
    ASSERT_EQ(mbcs::AnsiFromUtf8(utf8), ansi) << lead;
  }
  std::string kana;
  std::string kanaUtf8;
  for (int i = 0; i < 5000; ++i) {
    kana += "ｱ";
    kanaUtf8 += U8(u8"ｱ");
  }
  EXPECT_EQ(mbcs::Utf8FromAnsi(kana), kanaUtf8);
}

TEST(BaseCodePage, WhatCp932CannotHoldBecomesAQuestionMark) {
  EXPECT_EQ(mbcs::AnsiFromUtf8(U8(u8"a\u20ACb\U0001F600c\u00e9")), "a?b?c?");
  EXPECT_EQ(mbcs::AnsiFromUtf16(u"a\u20ACb\U0001F600c"), "a?b?c");
  // Broken UTF-8: a stray continuation byte and a truncated sequence.
  EXPECT_EQ(mbcs::AnsiFromUtf8("x\x80y\xE3\x81"), "x?y?");

  const WCHAR text[] = {'a', 0x20AC, 0x3042, 0};
  char out[16];
  BOOL used = FALSE;
  int n = WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, &used);
  EXPECT_EQ(n, 5);
  EXPECT_STREQ(out, "a?あ");
  EXPECT_TRUE(used);
  n = WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, "*", &used);
  EXPECT_STREQ(out, "a*あ");
  const WCHAR plain[] = {'o', 'k', 0};
  WideCharToMultiByte(CP_ACP, 0, plain, -1, out, sizeof out, nullptr, &used);
  EXPECT_FALSE(used);
}

// Where several codes share a character, Windows writes the JIS code before the NEC
// one and the IBM one before the NEC-selected IBM one; reading gives each its own.
TEST(BaseCodePage, MappingsOfCharactersWithSeveralCodes) {
  struct Case {
    WCHAR unit;
    unsigned written;
  } cases[] = {
      {0x005C, 0x5C},   {0xFF3C, 0x815F}, {0xFF5E, 0x8160}, {0x2225, 0x8161},
      {0xFF0D, 0x817C}, {0xFF61, 0xA1},   {0xFF9F, 0xDF},   {0x2460, 0x8740},
      {0x2252, 0x81E0}, {0x2170, 0xFA40}, {0xFFE2, 0x81CA}, {0x2235, 0x81E6},
  };
  for (const Case& c : cases) {
    WCHAR in[2] = {c.unit, 0};
    unsigned char out[4] = {};
    int n = WideCharToMultiByte(CP_ACP, 0, in, 1, reinterpret_cast<LPSTR>(out), 4, nullptr, nullptr);
    unsigned code = n == 2 ? (out[0] << 8 | out[1]) : out[0];
    EXPECT_EQ(code, c.written) << std::hex << c.unit;
  }
  struct Read {
    const char* bytes;
    WCHAR unit;
  } reads[] = {{"\x87\x90", 0x2252}, {"\xEE\xEF", 0x2170}, {"\xFA\x54", 0xFFE2}, {"\x81\x60", 0xFF5E}};
  for (const Read& r : reads) {
    WCHAR out[2] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, r.bytes, 2, out, 2), 1);
    EXPECT_EQ(out[0], r.unit) << r.bytes;
  }
}

TEST(BaseCodePage, BestFitsAreWrittenUnlessRefused) {
  // ¥ and the JIS wave dash have no code of their own but a close one.
  const WCHAR text[] = {0x00A5, 0x301C, 0};
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, out, sizeof out, nullptr, nullptr), 4);
  EXPECT_STREQ(out, "\\～");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, out, sizeof out, nullptr,
                                nullptr),
            3);
  EXPECT_STREQ(out, "??");
  EXPECT_EQ(mbcs::AnsiFromUtf8(U8(u8"\u301C")), "～");
}

TEST(BaseCodePage, SizesAndBuffersFollowWin32) {
  // -1 counts the terminator; an explicit length does not.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "あaｱ", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "あaｱ", 4, nullptr, 0), 3);
  WCHAR w[4];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "あaｱ", -1, w, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "あaｱ", -1, w, 4), 4);
  EXPECT_EQ(w[0], 0x3042);
  EXPECT_EQ(w[2], 0xFF71);
  EXPECT_EQ(w[3], 0);

  const WCHAR text[] = {0x3042, 'a', 0};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), 5);
  char small[3];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, small, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  struct Bad {
    UINT page;
    const char* src;
    int srcLen;
  } bad[] = {{CP_UTF16LE, "a", -1}, {1252, "a", -1}, {CP_ACP, nullptr, -1}, {CP_ACP, "a", 0},
             {CP_ACP, "a", -2}};
  for (const Bad& b : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(b.page, 0, b.src, b.srcLen, w, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text, -1, small, 3, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(BaseCodePage, UndefinedBytesAndBrokenUtf8) {
  // 85 40 is an unassigned double-byte code; a lead byte at the end has no trail.
  WCHAR w[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\x85\x40" "b\x82", 5, w, 8), 4);
  EXPECT_EQ(w[1], 0x30FB);
  EXPECT_EQ(w[2], 'b');
  EXPECT_EQ(w[3], 0x30FB);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\x85\x40", 3, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  // A lead byte followed by a byte that cannot be a trail stands alone.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x82" "0", 2, w, 8), 2);
  EXPECT_EQ(w[0], 0x30FB);
  EXPECT_EQ(w[1], '0');

  // UTF-8: a pair for a character beyond the BMP; one replacement for a truncated
  // sequence, one for each byte of an encoded surrogate.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80" "\xC3" "x\xED\xA0\x80", -1, w, 8), 8);
  EXPECT_EQ(w[0], 0xD83D);
  EXPECT_EQ(w[1], 0xDE00);
  EXPECT_EQ(w[2], 0xFFFD);
  EXPECT_EQ(w[3], 'x');
  EXPECT_EQ(w[4], 0xFFFD);
  EXPECT_EQ(w[5], 0xFFFD);
  EXPECT_EQ(w[6], 0xFFFD);
  EXPECT_EQ(w[7], 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3", 2, w, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  const WCHAR lone[] = {'a', 0xD800, 'b', 0};
  char out[8];
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, -1, out, 8, nullptr, nullptr), 6);
  EXPECT_STREQ(out, "a\xEF\xBF\xBD" "b");
}

TEST(BaseCodePage, EveryDefinedCharacterRoundTrips) {
  // Each double-byte code reads as one character and, unless another code of the same
  // character is preferred, writes back as itself.
  int defined = 0;
  int roundTrips = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsDBCSLeadByte(static_cast<BYTE>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      WCHAR w = 0;
      if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, in, 2, &w, 1) != 1) continue;
      ++defined;
      char back[2] = {};
      ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, &w, 1, back, 2, nullptr, nullptr), 2);
      if (back[0] == in[0] && back[1] == in[1]) ++roundTrips;
    }
  }
  // CP932 defines 9604 double-byte codes (1880 of them the user-defined area); 398
  // share their character with another code.
  EXPECT_EQ(defined, 9604);
  EXPECT_EQ(defined - roundTrips, 398);
}
