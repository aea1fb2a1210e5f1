// An array of objects; serializing it writes (or reads) each object with its class.
#pragma once

#include "framework/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
  DECLARE_SERIAL(CObArray)
 public:
  CObArray();
};
