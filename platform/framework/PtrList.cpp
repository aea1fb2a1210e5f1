/*
 * Gives CPtrList its run-time class record, linked directly to CObject.
 */
#include "framework/PtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)

CPtrList::CPtrList(int nBlockSize) : CList<void*, void*>(nBlockSize) {}
