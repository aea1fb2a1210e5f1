// The index of the texts a list holds: after any mix of adding and removing, in one go
// and one by one, through the growth of its table, it says "maybe" for every text the
// list holds and "no" for the others, and keeps their total size.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "listview/TextIndex.h"

namespace {

CHistoryText Text(int n) { return CHistoryText(CString(("text number " + std::to_string(n)).c_str())); }

}  // namespace

TEST(TextIndex, AnswersForEveryTextAfterAnyMixOfChanges) {
  CTextIndex index;
  std::map<int, int> held;  // text number -> how many the list holds
  unsigned long long nTotal = 0;
  unsigned seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) % 3000; };
  auto check = [&] {
    for (int n = 0; n < 3000; ++n)
      ASSERT_EQ(index.MayContain(Text(n)), held.count(n) != 0) << n;
    ASSERT_EQ(index.TotalLength(), nTotal);
  };
  // Loaded in one go, as a file is, with duplicates.
  std::vector<ULONGLONG> hashes;
  for (int i = 0; i < 1500; ++i) {
    int n = static_cast<int>(next());
    hashes.push_back(Text(n).Hash());
    ++held[n];
    nTotal += static_cast<unsigned long long>(Text(n).GetLength());
  }
  index.AddAll(hashes, nTotal);
  check();
  // Then one by one, enough to grow the table several times, removing as often.
  for (int step = 0; step < 20000; ++step) {
    int n = static_cast<int>(next());
    CHistoryText text = Text(n);
    if (step % 2 == 0) {
      index.Add(text);
      ++held[n];
      nTotal += static_cast<unsigned long long>(text.GetLength());
    } else if (held.count(n)) {
      index.Remove(text);
      if (--held[n] == 0) held.erase(n);
      nTotal -= static_cast<unsigned long long>(text.GetLength());
    } else {
      // Not in the list: nothing changes.
      index.Remove(text);
    }
    if (step % 5000 == 0) check();
  }
  check();
  index.Clear();
  held.clear();
  nTotal = 0;
  check();
}

// Texts with the same bytes but different originals are told apart.
TEST(TextIndex, TheOriginalIsPartOfTheText) {
  CTextIndex index;
  CHistoryText cafe = CHistoryText::FromUnicode(u"caf\u00E9");
  CHistoryText cafeQuestion("caf?");
  ASSERT_TRUE(CTextIndex::SameText(cafe.GetAnsi(), cafeQuestion.GetAnsi()));
  index.Add(cafe);
  EXPECT_TRUE(index.MayContain(cafe));
  EXPECT_FALSE(index.MayContain(cafeQuestion));
  EXPECT_FALSE(index.MayContain(CHistoryText::FromUnicode(u"caf\u00E8")));
}
