/*
 * Supplies the map's run-time class data and hands the block size to CMap.
 */
#include "framework/MapWordToPtr.h"

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)

CMapWordToPtr::CMapWordToPtr(int nBlockSize) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
