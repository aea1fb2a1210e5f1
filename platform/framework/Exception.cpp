/*
 * Gives exceptions a way to describe themselves to the user. ReportError asks the virtual
 * GetErrorMessage for text, falls back to the string nMessageID names, and last to a fixed
 * sentence.
 */
#include "framework/Exception.h"

#include <cstring>

#include "base/mbstring.h"
#include "framework/FrameworkStrings.h"
#include "framework/String.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CException, CObject)

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() = default;

void CException::Delete() {
  // Handlers call this instead of delete, so an exception built with FALSE, such as one on the
  // stack, is left alone.
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  if (lpszError != nullptr && nMaxError > 0) *lpszError = '\0';
  return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) {
  char szMessage[512];
  CString strText;
  if (GetErrorMessage(szMessage, sizeof szMessage))
    strText = szMessage;
  else if (nMessageID != 0)
    AfxLoadFrameworkString(nMessageID, strText);
  if (strText.IsEmpty()) strText = "エラー メッセージはありません。";
  return AfxMessageBox(strText, nType);
}

BOOL CException::CopyErrorMessage(LPCTSTR lpszText, LPTSTR lpszError, UINT nMaxError) {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const char* pEnd = lpszText + std::strlen(lpszText);
  const char* p = lpszText;
  while (p < pEnd) {
    size_t nChar = mbcs::CharLength(p, pEnd);
    // Cuts between whole characters and keeps room for the terminator. With nMaxError 4 and
    // two-byte characters, a second one would reach 4, so only the first is copied.
    if (static_cast<size_t>(p - lpszText) + nChar >= nMaxError) break;
    p += nChar;
  }
  size_t nLen = static_cast<size_t>(p - lpszText);
  std::memcpy(lpszError, lpszText, nLen);
  lpszError[nLen] = '\0';
  return TRUE;
}
