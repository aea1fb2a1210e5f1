/*
 * Registers the DWORD array class for serialization, with schema number 0.
 */
#include "framework/DWordArray.h"

IMPLEMENT_SERIAL(CDWordArray, CObject, 0)

CDWordArray::CDWordArray() = default;
