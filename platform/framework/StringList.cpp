/*
 * Registers the string list as serializable and hands its block size to CList.
 */
#include "framework/StringList.h"

IMPLEMENT_SERIAL(CStringList, CObject, 0)

CStringList::CStringList(int nBlockSize) : CList<CString, const CString&>(nBlockSize) {}
