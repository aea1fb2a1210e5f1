// The find command's search against its definition: the text upper-cased unless case
// matters, then found at the start of a character (or as the whole text). Texts and what
// is looked for are made of the pieces where that is easy to get wrong: full-width
// letters, double-byte characters whose second byte is a letter, lone lead bytes and
// zero bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "controls/commdlgapi.h"
#include "listview/TextSearch.h"

namespace {

CString Cs(const std::string& s) { return CString(s.data(), static_cast<int>(s.size())); }

BOOL Defined(const std::string& text, const std::string& what, BOOL bMatchCase, BOOL bWholeWord) {
  CString strText = Cs(text), strWhat = Cs(what);
  if (!bMatchCase) {
    strText.MakeUpper();
    strWhat.MakeUpper();
  }
  if (bWholeWord)
    return strText.GetLength() == strWhat.GetLength() &&
           std::string(strText, static_cast<size_t>(strText.GetLength())) ==
               std::string(strWhat, static_cast<size_t>(strWhat.GetLength()));
  return strText.Find(strWhat) != -1;
}

}  // namespace

TEST(TextSearch, FindsWhatTheDefinitionFinds) {
  const std::vector<std::string> pieces = {"a", "A", "b", "ｱ", "ヂ", "ア", "ａ", "Ａ", "ｂ", "あ",
                                           "\x82", "\x83", std::string(1, '\0'), "ab", "x"};
  std::mt19937 random(11);
  auto make = [&](int nMax) {
    std::string s;
    for (int n = static_cast<int>(random() % static_cast<unsigned>(nMax)); n > 0; --n)
      s += pieces[random() % pieces.size()];
    return s;
  };
  int nFound = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string what = make(3);
    std::vector<std::string> texts = {make(8), make(8) + what + make(3), what};
    for (BOOL bMatchCase : {FALSE, TRUE}) {
      for (BOOL bWholeWord : {FALSE, TRUE}) {
        CTextSearch search(Cs(what), bMatchCase, bWholeWord);
        for (const std::string& text : texts) {
          BOOL bExpected = Defined(text, what, bMatchCase, bWholeWord);
          ASSERT_EQ(search.IsIn(text.data(), text.size()), bExpected)
              << "text " << ::testing::PrintToString(text) << " what " << ::testing::PrintToString(what)
              << " case " << bMatchCase << " whole " << bWholeWord;
          nFound += bExpected;
        }
      }
    }
  }
  // Both answers came up often.
  EXPECT_GT(nFound, 5000);
  EXPECT_LT(nFound, 3000 * 12 - 5000);
}
