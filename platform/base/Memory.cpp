// GlobalAlloc and LocalAlloc: one kind of block, the same flag values.
#include "base/BlockTable.h"
#include "base/winbase.h"

using base::BlockTable;

// No record of the Global or Local family is kept here: both pass their flags to the same table,
// so a handle from one can be given to the other's functions.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) { return BlockTable::Instance().Alloc(flags, bytes); }

// The size comes before the flags here, the reverse of GlobalAlloc; swapping them would still
// compile.
HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  return BlockTable::Instance().ReAlloc(mem, bytes, flags);
}

LPVOID GlobalLock(HGLOBAL mem) { return BlockTable::Instance().Lock(mem); }

BOOL GlobalUnlock(HGLOBAL mem) { return BlockTable::Instance().Unlock(mem); }

SIZE_T GlobalSize(HGLOBAL mem) { return BlockTable::Instance().Size(mem); }

HGLOBAL GlobalFree(HGLOBAL mem) { return BlockTable::Instance().Free(mem); }

// Goes from a data pointer back to its handle, the opposite direction to GlobalLock.
HGLOBAL GlobalHandle(LPCVOID mem) { return BlockTable::Instance().Handle(mem); }

UINT GlobalFlags(HGLOBAL mem) { return BlockTable::Instance().Flags(mem); }

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) { return BlockTable::Instance().Alloc(flags, bytes); }

HLOCAL LocalReAlloc(HLOCAL mem, SIZE_T bytes, UINT flags) {
  return BlockTable::Instance().ReAlloc(mem, bytes, flags);
}

LPVOID LocalLock(HLOCAL mem) { return BlockTable::Instance().Lock(mem); }

BOOL LocalUnlock(HLOCAL mem) { return BlockTable::Instance().Unlock(mem); }

SIZE_T LocalSize(HLOCAL mem) { return BlockTable::Instance().Size(mem); }

HLOCAL LocalFree(HLOCAL mem) { return BlockTable::Instance().Free(mem); }

HLOCAL LocalHandle(LPCVOID mem) { return BlockTable::Instance().Handle(mem); }

UINT LocalFlags(HLOCAL mem) { return BlockTable::Instance().Flags(mem); }

// The handle comes from the table the Global functions use, so it can be passed to them, and
// StringOfGlobal asks that table for the string block behind a handle.
HGLOBAL base::GlobalAllocOverString(StringBlock* pBlock, bool bWhole) {
  return BlockTable::Instance().AllocOverString(pBlock, bWhole);
}

base::StringBlock* base::StringOfGlobal(HGLOBAL hGlobal) { return BlockTable::Instance().StringOf(hGlobal); }
