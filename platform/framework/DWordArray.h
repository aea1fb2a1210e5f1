// An array of 32-bit values; serialized as the count record and the values.
#pragma once

#include "framework/Array.h"

class CDWordArray : public CArray<DWORD, DWORD> {
  DECLARE_SERIAL(CDWordArray)
 public:
  CDWordArray();
};
