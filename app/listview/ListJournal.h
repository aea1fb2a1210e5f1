// What a list view tells of every change of its texts as it makes it, so that the
// changes can be played again onto the list they were made to.
#pragma once

#include <string>

#include "base/wintypes.h"

class CHistoryText;

class CListJournal {
 public:
  // At index, or at the end for -1.
  virtual void OnInsert(int index, const CHistoryText& text) = 0;
  // The item at index made the Unicode text whose conversion its bytes are.
  virtual void OnSetOriginal(int index, const std::u16string& original) = 0;
  virtual void OnDelete(int index) = 0;
  virtual void OnReset() = 0;
  virtual void OnSort(BOOL bAscending) = 0;

 protected:
  ~CListJournal() = default;
};
