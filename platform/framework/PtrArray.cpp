/*
 * Gives CPtrArray its run-time class record, linked directly to CObject.
 */
#include "framework/PtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)

CPtrArray::CPtrArray() = default;
