/*
 * The exception for unsupported operations, with a fixed message and no help context.
 */
#include "framework/NotSupportedException.h"

IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError,
                                             UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return CopyErrorMessage("この操作はサポートされていません。", lpszError, nMaxError);
}

// Thrown as a pointer to a heap object, with automatic deletion left on; handlers catch
// CNotSupportedException*.
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
