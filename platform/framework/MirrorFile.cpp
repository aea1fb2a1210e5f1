/*
 * Writes a new file under a temporary name and renames it over the target at the end. A non-empty
 * m_strMirrorName marks a pending write: Open sets it, a successful Close or an Abort clears it,
 * and the destructor aborts what is still pending. Without modeCreate it stays empty and the calls
 * act on the file itself.
 */
#include "framework/MirrorFile.h"

#include "base/winbase.h"
#include "framework/FileException.h"

CMirrorFile::~CMirrorFile() {
  if (!m_strMirrorName.IsEmpty()) Abort();
}

CString CMirrorFile::MirrorNameOf(LPCTSTR lpszFileName) { return CString(lpszFileName) + ".tmp"; }

BOOL CMirrorFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  m_strMirrorName.Empty();
  m_strTargetName.Empty();
  if (!(nOpenFlags & modeCreate)) return CFile::Open(lpszFileName, nOpenFlags, pError);
  CString strMirror = MirrorNameOf(lpszFileName);
  if (!CFile::Open(strMirror, nOpenFlags, pError)) {
    // The caller asked for the target, so the error names that and not the temporary file.
    if (pError != nullptr) pError->m_strFileName = lpszFileName;
    return FALSE;
  }
  m_strMirrorName = strMirror;
  m_strTargetName = lpszFileName;
  SetFilePath(lpszFileName);
  return TRUE;
}

void CMirrorFile::Close() {
  // Must come before the rename, which needs the data complete. If it throws, the mirror name is
  // still set and Abort can delete the file.
  CFile::Close();
  if (m_strMirrorName.IsEmpty()) return;
  if (!::MoveFileExA(m_strMirrorName, m_strTargetName, MOVEFILE_REPLACE_EXISTING)) {
    int nCause = CFileException::generic;
    switch (::GetLastError()) {
      case ERROR_ACCESS_DENIED:
        nCause = CFileException::accessDenied;
        break;
      case ERROR_PATH_NOT_FOUND:
        nCause = CFileException::badPath;
        break;
    }
    // Abort, which the caller runs next, removes the temporary file.
    AfxThrowFileException(nCause, -1, m_strTargetName);
  }
  m_strMirrorName.Empty();
}

void CMirrorFile::Abort() {
  CFile::Abort();
  if (!m_strMirrorName.IsEmpty()) {
    ::DeleteFileA(m_strMirrorName);
    m_strMirrorName.Empty();
  }
}
