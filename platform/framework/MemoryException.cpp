/*
 * Supplies the out-of-memory exception: a fixed message, and one shared object thrown by pointer.
 */
#include "framework/MemoryException.h"

IMPLEMENT_DYNAMIC(CMemoryException, CException)

CMemoryException::CMemoryException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return CopyErrorMessage("メモリが不足しています。", lpszError, nMaxError);
}

void AfxThrowMemoryException() {
  // FALSE tells handlers not to delete this static object.
  static CMemoryException simpleMemoryException(FALSE);
  throw &simpleMemoryException;
}
