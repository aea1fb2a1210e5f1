/*
 * Supplies the run-time class information and default constructor of the unsigned integer array.
 */
#include "framework/UIntArray.h"

IMPLEMENT_DYNAMIC(CUIntArray, CObject)

CUIntArray::CUIntArray() = default;
