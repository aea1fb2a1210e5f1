// A map from strings to strings; serialized as the count record and string records.
#pragma once

#include "framework/Map.h"
#include "framework/String.h"

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
  DECLARE_SERIAL(CMapStringToString)
 public:
  explicit CMapStringToString(int nBlockSize = 10);
};
