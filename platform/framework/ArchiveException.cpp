/*
 * Turns an archive failure's cause and file name into a message for the user, and throws such
 * failures for the archive code.
 */
#include "framework/ArchiveException.h"

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  // In the order of the cause enumeration, whose values are the indices.
  static const char* const kMessages[] = {
      "エラーは発生していません。",
      "%1 へのアクセス中に予期しないエラーが発生しました。",
      "読み込み用に開いた %1 に書き込もうとしました。",
      "%1 の読み込み中に予期しないファイルの終わりに達しました。",
      "書き込み用に開いた %1 から読み込もうとしました。",
      "%1 の形式が正しくありません。",
      "%1 に予期しない種類のオブジェクトが含まれています。",
      "%1 には互換性のないバージョンのオブジェクトが含まれています。",
  };
  if (pnHelpContext != nullptr) *pnHelpContext = static_cast<UINT>(m_cause);
  // A cause outside the table gets the generic text, while the help context above keeps the
  // original number.
  int nCause = m_cause >= none && m_cause <= badSchema ? m_cause : generic;
  CString strText = kMessages[nCause];
  strText.Replace("%1", m_strFileName.IsEmpty() ? "(不明)" : static_cast<LPCTSTR>(m_strFileName));
  return CopyErrorMessage(strText, lpszError, nMaxError);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
  // Thrown by pointer; the handler frees it with Delete.
  throw new CArchiveException(cause, lpszArchiveName);
}
