/*
 * Makes the string-to-string map serializable, with schema number 0, on top of CMap.
 */
#include "framework/MapStringToString.h"

IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

CMapStringToString::CMapStringToString(int nBlockSize)
    : CMap<CString, LPCTSTR, CString, LPCTSTR>(nBlockSize) {}
