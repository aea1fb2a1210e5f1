// A text of the history with its original: which Unicode texts keep one, the bytes the
// list holds for them, and the rules that decide when the Unicode form beside the ANSI
// one is read and kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTest.h"
#include "listview/HistoryText.h"
#include "listview/TextIndex.h"

namespace {

using apptest::Utf16Of;
using apptest::Utf8Of;
using script::Utf8;

std::string Bytes(const CString& s) { return std::string(s, static_cast<size_t>(s.GetLength())); }

struct Case {
  const char8_t* unicode;
  std::string ansi;
  bool lossy;
};

// The texts a user copies that CP932 lacks characters of, those it has only near
// matches for, and those it holds.
const Case kCases[] = {
    {u8"café", "caf?", true},
    {u8"€5 ½", "?5 ?", true},
    {u8"😀 smile", "? smile", true},
    {u8"🎉 smile", "? smile", true},
    {u8"안녕하세요", "?????", true},
    {u8"¥100", "\\100", true},
    {u8"\u301C", "\x81\x60", true},
    {u8"日本語 ｶﾅ abc", "日本語 ｶﾅ abc", false},
    {u8"what? ~\\ ～", "what? ~\\ ～", false},
    {u8"", "", false},
};

TEST(HistoryText, AnOriginalIsKeptExactlyForTheTextsTheCodePageCannotHold) {
  for (const Case& c : kCases) {
    std::string unicode = Utf8(c.unicode);
    SCOPED_TRACE(unicode);
    CHistoryText text = CHistoryText::FromUnicode(Utf16Of(unicode));
    EXPECT_EQ(Bytes(text.GetAnsi()), c.ansi);
    EXPECT_EQ(text.GetOriginal() != nullptr, c.lossy);
    EXPECT_EQ(Utf8Of(text.ToUnicode()), unicode);
    // Bytes that lost a character always say that they may have: the Unicode form of a
    // lossy text is never left unread.
    if (c.lossy) {
      EXPECT_TRUE(CHistoryText::MayStandForOther(text.GetAnsi()));
    }

    // Offered in both forms, the text is the same; with ANSI bytes of another text,
    // the ANSI bytes alone are the text.
    CHistoryText both = CHistoryText::FromForms(text.GetAnsi(), Utf16Of(unicode));
    EXPECT_TRUE(CTextIndex::SameText(both, text));
    CHistoryText other = CHistoryText::FromForms("other", Utf16Of(unicode));
    EXPECT_EQ(Bytes(other.GetAnsi()), "other");
    EXPECT_EQ(other.GetOriginal(), nullptr);
  }
}

TEST(HistoryText, OnlyBytesThatMayStandForALostCharacterNeedTheUnicodeForm) {
  const struct {
    const char* ansi;
    bool may;
  } cases[] = {
      {"plain text, 123", false},
      {"日本語のテキスト：ｶﾀｶﾅ", false},
      // '\' and '~' hold themselves, but also stand in for the yen sign and the overline.
      {"?", true},
      {"C:\\path", true},
      {"~", true},
      // A trail byte of the value of '\' is part of its character, not a stand-in.
      {"ソ表", false},
      {"～", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CHistoryText::MayStandForOther(c.ansi) != FALSE, c.may) << c.ansi;
}

TEST(HistoryText, TextsWhoseBytesAgreeDifferByTheirOriginals) {
  CHistoryText grin = apptest::UnicodeText(Utf8(u8"😀 smile"));
  CHistoryText party = apptest::UnicodeText(Utf8(u8"🎉 smile"));
  CHistoryText plain("? smile");
  EXPECT_TRUE(CTextIndex::SameText(grin.GetAnsi(), party.GetAnsi()));
  EXPECT_FALSE(CTextIndex::SameText(grin, party));
  EXPECT_FALSE(CTextIndex::SameText(grin, plain));
  EXPECT_FALSE(CTextIndex::SameText(plain, grin));
  CHistoryText grinAgain = apptest::UnicodeText(Utf8(u8"😀 smile"));
  EXPECT_TRUE(CTextIndex::SameText(grin, grinAgain));
  EXPECT_TRUE(CTextIndex::SameText(plain, CHistoryText("? smile")));
}

TEST(HistoryText, TheSearchFormHasNothingWhereACharacterWasLost) {
  CHistoryText cafe = apptest::UnicodeText(Utf8(u8"café ok?"));
  CHistoryText yen = apptest::UnicodeText(Utf8(u8"¥100"));
  EXPECT_EQ(Bytes(cafe.SearchForm()), std::string("caf\0 ok?", 8));
  EXPECT_EQ(Bytes(yen.SearchForm()), std::string("\0" "100", 4));
  EXPECT_EQ(Bytes(CHistoryText("caf?").SearchForm()), "caf?");
}

}  // namespace
