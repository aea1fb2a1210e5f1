// A list of strings; serialized as the count record followed by each string record.
#pragma once

#include "framework/List.h"
#include "framework/String.h"

class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(int nBlockSize = 10);
};
