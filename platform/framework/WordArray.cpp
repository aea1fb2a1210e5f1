/*
 * Supplies the serialization support for CWordArray and its default constructor.
 */
#include "framework/WordArray.h"

IMPLEMENT_SERIAL(CWordArray, CObject, 0)

CWordArray::CWordArray() = default;
