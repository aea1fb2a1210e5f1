// A map from strings (compared exactly) to pointers.
#pragma once

#include "framework/Map.h"
#include "framework/String.h"

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
  DECLARE_DYNAMIC(CMapStringToPtr)
 public:
  explicit CMapStringToPtr(int nBlockSize = 10);
};
