/*
 * Registers CObList for serialization with schema 0 and forwards its block size.
 */
#include "framework/ObList.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)

CObList::CObList(int nBlockSize) : CList<CObject*, CObject*>(nBlockSize) {}
