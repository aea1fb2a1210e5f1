/*
 * Gives the pointer-to-pointer map its run-time class and constructor; CMap does the rest.
 */
#include "framework/MapPtrToPtr.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)

CMapPtrToPtr::CMapPtrToPtr(int nBlockSize) : CMap<void*, void*, void*, void*>(nBlockSize) {}
