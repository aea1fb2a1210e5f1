// An array of 16-bit values; serialized as the count record and the values.
#pragma once

#include "framework/Array.h"

class CWordArray : public CArray<WORD, WORD> {
  DECLARE_SERIAL(CWordArray)
 public:
  CWordArray();
};
