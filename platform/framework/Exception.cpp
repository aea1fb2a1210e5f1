#include "framework/Exception.h"

#include <cstdio>
#include <cstring>

#include "base/mbstring.h"
#include "framework/String.h"

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() = default;

void CException::Delete() {
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError > 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT, UINT nMessageID) {
  char szMessage[512];
  CString strText;
  if (GetErrorMessage(szMessage, sizeof szMessage))
    strText = szMessage;
  else if (nMessageID == 0 || !strText.LoadString(nMessageID))
    strText = "エラー メッセージはありません。";
  // The window classes that show message boxes sit above this layer; until they take
  // over the report, it goes to the standard error stream.
  std::fprintf(stderr, "%s\n", static_cast<LPCTSTR>(strText));
  return 1;  // IDOK
}

BOOL CException::CopyErrorMessage(LPCTSTR lpszText, LPTSTR lpszError, UINT nMaxError) {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const char* pEnd = lpszText + std::strlen(lpszText);
  const char* p = lpszText;
  while (p < pEnd) {
    size_t nChar = mbcs::CharLength(p, pEnd);
    if (static_cast<size_t>(p - lpszText) + nChar >= nMaxError) break;
    p += nChar;
  }
  size_t nLen = static_cast<size_t>(p - lpszText);
  std::memcpy(lpszError, lpszText, nLen);
  lpszError[nLen] = '\0';
  return TRUE;
}
