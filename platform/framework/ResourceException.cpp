/*
 * Supplies the message for resource failures and a helper that throws the exception as a heap
 * object, which the handler disposes of through Delete.
 */
#include "framework/ResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CException)

CResourceException::CResourceException(BOOL bAutoDelete) : CException(bAutoDelete) {}

BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return CopyErrorMessage("リソースを読み込めません。", lpszError, nMaxError);
}

void AfxThrowResourceException() { throw new CResourceException; }
