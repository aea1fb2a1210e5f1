/*
 * Gives CByteArray its runtime class for serialization, with schema number 0.
 */
#include "framework/ByteArray.h"

IMPLEMENT_SERIAL(CByteArray, CObject, 0)

CByteArray::CByteArray() = default;
