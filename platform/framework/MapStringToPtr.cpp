/*
 * Gives the string-to-pointer map its run-time class; keys are stored as CString copies.
 */
#include "framework/MapStringToPtr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

CMapStringToPtr::CMapStringToPtr(int nBlockSize)
    : CMap<CString, LPCTSTR, void*, void*>(nBlockSize) {}
