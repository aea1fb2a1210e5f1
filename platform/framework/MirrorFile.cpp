#include "framework/MirrorFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/FileSystem.h"
#include "framework/FileException.h"

namespace {

void Fail(CFileException* pError, int nCause, LONG lOsError, LPCTSTR lpszFileName) {
  if (pError == nullptr) return;
  pError->m_cause = nCause;
  pError->m_lOsError = lOsError;
  pError->m_strFileName = lpszFileName;
}

}  // namespace

CMirrorFile::~CMirrorFile() {
  if (m_replacement.IsOpen()) Abort();
}

BOOL CMirrorFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (m_hFile != hFileNull) Abort();
  std::string path = base::NativePath(lpszFileName);
  if (!(nOpenFlags & modeCreate)) {
    // Looked at before it is opened: opening a device can itself do something.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
      Fail(pError, CFileException::generic, EINVAL, lpszFileName);
      return FALSE;
    }
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    // Swapped for something else in between.
    if (fstat(static_cast<int>(m_hFile), &st) != 0 || !S_ISREG(st.st_mode)) {
      CFile::Abort();
      Fail(pError, CFileException::generic, EINVAL, lpszFileName);
      return FALSE;
    }
    return TRUE;
  }
  if (int nError = m_replacement.Create(path)) {
    // The file itself may be missing; a missing name here is its folder.
    Fail(pError, nError == ENOENT ? CFileException::badPath : CFileException::OsErrorToException(nError),
         nError, lpszFileName);
    return FALSE;
  }
  m_hFile = static_cast<UINT>(m_replacement.Descriptor());
  m_bCloseOnDelete = TRUE;
  SetFilePath(lpszFileName);
  return TRUE;
}

void CMirrorFile::Write(const void* lpBuf, UINT nCount) {
  CFile::Write(lpBuf, nCount);
  if (!m_replacement.IsOpen()) return;
  // Every few megabytes the disk is asked to begin on what is written (without waiting
  // for it), so that its writing goes on beside ours.
  const ULONGLONG kStartEvery = ULONGLONG{8} << 20;
  m_nUnstarted += nCount;
  if (m_nUnstarted >= kStartEvery) {
    m_nUnstarted = 0;
    sync_file_range(m_replacement.Descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
  }
}

void CMirrorFile::Close() {
  if (!m_replacement.IsOpen()) {
    CFile::Close();
    return;
  }
  CString strName = m_strFileName;
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  CFileException::ThrowOsError(m_replacement.Commit(), strName);
}

void CMirrorFile::Abort() {
  if (!m_replacement.IsOpen()) {
    CFile::Abort();
    return;
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
  m_replacement.Discard();
}
