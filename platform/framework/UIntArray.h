// An array of unsigned integers.
#pragma once

#include "framework/Array.h"

class CUIntArray : public CArray<UINT, UINT> {
  DECLARE_DYNAMIC(CUIntArray)
 public:
  CUIntArray();
};
