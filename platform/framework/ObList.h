// A list of objects; serializing it writes (or reads) each object with its class.
#pragma once

#include "framework/List.h"

class CObList : public CList<CObject*, CObject*> {
  DECLARE_SERIAL(CObList)
 public:
  explicit CObList(int nBlockSize = 10);
};
