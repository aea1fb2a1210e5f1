// An array of bytes; serialized as the count record and the bytes.
#pragma once

#include "framework/Array.h"

class CByteArray : public CArray<BYTE, BYTE> {
  DECLARE_SERIAL(CByteArray)
 public:
  CByteArray();
};
