// A list of untyped pointers; the list never owns what they point to.
#pragma once

#include "framework/List.h"

class CPtrList : public CList<void*, void*> {
  DECLARE_DYNAMIC(CPtrList)
 public:
  explicit CPtrList(int nBlockSize = 10);
};
