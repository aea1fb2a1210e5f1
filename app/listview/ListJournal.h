// What a list view tells of every change of its texts as it makes it, so that the
// changes can be played again onto the list they were made to.
#pragma once

#include "base/wintypes.h"

class CString;

class CListJournal {
 public:
  // At index, or at the end for -1.
  virtual void OnInsert(int index, const CString& text) = 0;
  virtual void OnDelete(int index) = 0;
  virtual void OnReset() = 0;
  virtual void OnSort(BOOL bAscending) = 0;

 protected:
  ~CListJournal() = default;
};
