// A map from pointers to pointers; the map never owns what they point to.
#pragma once

#include "framework/Map.h"

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
  DECLARE_DYNAMIC(CMapPtrToPtr)
 public:
  explicit CMapPtrToPtr(int nBlockSize = 10);
};
