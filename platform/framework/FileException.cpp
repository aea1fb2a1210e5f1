/*
 * Turns errno values into the framework's file error causes and the causes into Japanese messages
 * for the user. The Throw functions map the error and pass it to AfxThrowFileException, which
 * creates the exception; GetErrorMessage later builds the text from the stored cause and file
 * name.
 */
#include "framework/FileException.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

// Several errors share one cause, so the original number is kept beside it in the exception.
// Errors not listed become generic.
int CFileException::OsErrorToException(LONG lOsError) {
  switch (lOsError) {
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EBUSY:
      return removeCurrentDir;
    case EMLINK:
      return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
      return badSeek;
    case EIO:
    case ENXIO:
      return hardIO;
    case ETXTBSY:
      return sharingViolation;
    case ENOLCK:
    case EDEADLK:
      return lockViolation;
    case ENOSPC:
    case EDQUOT:
      return diskFull;
    // EFBIG among them: a file past its size limit is no full disk.
    default:
      return generic;
  }
}

int CFileException::ErrnoToException(int nErrno) { return OsErrorToException(nErrno); }

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
  // Error 0 returns to the caller, so code after this call is reached in that case.
  if (lOsError != 0) AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
  ThrowOsError(nErrno, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  // Indexed by cause, so the entries must keep the order of the enum in the class: diskFull is 13
  // and takes the fourteenth text. A new cause needs its text at the same place.
  static const char* const kMessages[] = {
      "エラーは発生していません。",
      "%1 へのアクセス中に予期しないエラーが発生しました。",
      "%1 が見つかりません。",
      "%1 のパスの全部または一部が無効です。",
      "開いているファイルが多すぎるため、%1 を開けません。",
      "%1 へのアクセスが拒否されました。",
      "%1 に無効なファイル ハンドルが使われました。",
      "現在の作業ディレクトリは削除できません。",
      "ディレクトリがいっぱいのため、%1 を作成できません。",
      "%1 でシークできません。",
      "%1 へのアクセス中にハードウェア I/O エラーが発生しました。",
      "%1 へのアクセス中に共有違反が発生しました。",
      "%1 へのアクセス中にロック違反が発生しました。",
      "%1 へのアクセス中にディスクがいっぱいになりました。",
      "%1 の終わりを越えてアクセスしようとしました。",
  };
  // The caller gets the cause as stored, even one outside the table.
  if (pnHelpContext != nullptr) *pnHelpContext = static_cast<UINT>(m_cause);
  // Keeps the index inside the table; a cause such as 99 shows the generic text.
  int nCause = m_cause >= none && m_cause <= endOfFile ? m_cause : generic;
  CString strText = kMessages[nCause];
  // Texts without %1 stay as they are, and an empty file name is shown as unknown.
  strText.Replace("%1", m_strFileName.IsEmpty() ? "(不明)" : static_cast<LPCTSTR>(m_strFileName));
  return CopyErrorMessage(strText, lpszError, nMaxError);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
  // Allocated on the heap because handlers catch a pointer and free it with Delete.
  throw new CFileException(cause, lOsError, lpszFileName);
}
