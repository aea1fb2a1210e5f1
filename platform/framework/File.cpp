/*
 * Wraps a POSIX descriptor as a file object: names in the code page are turned into UTF-8 paths
 * with '/', and failed system calls become CFileException. Open sets the descriptor, the
 * close-on-delete flag and the stored full path together, and Close and Abort clear all three, so
 * one object can serve several files in turn. The transfer and seek methods need an open
 * descriptor and put the stored name into the exceptions they throw. The static methods work on
 * paths and need no object.
 */
#include "framework/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FileSystem.h"
#include "base/mbstring.h"
#include "base/winbase.h"
#include "framework/FileException.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// The file system's name for a path of the code page: UTF-8 with '/' separators.
std::string NativePath(LPCTSTR lpszPath) {
  // A null path becomes the empty string, which the system calls then refuse as a missing file.
  // The separators are replaced only after the conversion, because in UTF-8 a '\' byte is never
  // part of a longer character.
  std::string path = mbcs::Utf8FromAnsi(lpszPath != nullptr ? lpszPath : "");
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Offset of the name after the last separator; a '\' inside a double-byte character
// is not one.
int NameStart(const CString& strPath) {
  LPCTSTR s = strPath;
  const char* pEnd = s + strPath.GetLength();
  int nStart = 0;
  for (const char* p = s; p < pEnd;) {
    size_t n = mbcs::CharLength(p, pEnd);
    p += n;
    // Only a one-byte character can be a separator. For "dir\a.txt" the last hit leaves p just
    // past the '\', so the result is 4; a name without separators gives 0.
    if (n == 1 && (p[-1] == '\\' || p[-1] == '/')) nStart = static_cast<int>(p - s);
  }
  return nStart;
}

CString FullPath(LPCTSTR lpszFileName) {
  char szFull[MAX_PATH * 2];
  DWORD n = GetFullPathNameA(lpszFileName, sizeof szFull, szFull, nullptr);
  // A result of 0 means failure and one of the buffer's size or more means the path did not fit;
  // in both cases the name is kept as the caller gave it.
  return n > 0 && n < sizeof szFull ? CString(szFull) : CString(lpszFileName);
}

// Read-only is a property of the file, as on the window system's file systems: the
// owner may not write it.
BYTE AttributesOf(const struct stat& st) {
  BYTE attribute = CFile::normal;
  if (S_ISDIR(st.st_mode)) attribute |= CFile::directory;
  if (!(st.st_mode & S_IWUSR)) attribute |= CFile::readOnly;
  return attribute;
}

void FillStatus(const struct stat& st, CFileStatus& rStatus) {
  rStatus.m_ctime = st.st_ctime;
  rStatus.m_mtime = st.st_mtime;
  rStatus.m_atime = st.st_atime;
  rStatus.m_size = st.st_size > LONG_MAX ? LONG_MAX : static_cast<LONG>(st.st_size);
  rStatus.m_padding = 0;
}

void CopyName(const CString& strName, CFileStatus& rStatus) {
  // A name longer than the field is cut, and the copy still ends in a zero.
  lstrcpynA(rStatus.m_szFullName, strName, sizeof rStatus.m_szFullName);
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// With the flag off the destructor leaves the descriptor alone, but an explicit Close or Abort
// does close it.
CFile::CFile(int hFile) : m_hFile(static_cast<UINT>(hFile)), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException e;
  // During construction this is CFile's own Open, even when the object belongs to a derived class.
  if (!Open(lpszFileName, nOpenFlags, &e))
    AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile() {
  // Abort rather than Close, since Close may throw and a destructor must not.
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  // An object that still holds a file lets go of it first, and any error from closing it is
  // dropped.
  if (m_hFile != hFileNull) Abort();
  int flags = O_CLOEXEC;
  switch (nOpenFlags & 3) {
    case modeRead:
      flags |= O_RDONLY;
      break;
    case modeWrite:
      flags |= O_WRONLY;
      break;
    case modeReadWrite:
      flags |= O_RDWR;
      break;
    // The access mode is the low two bits, and 3 is none of the three modes. The file system is
    // not touched.
    default:
      if (pError != nullptr) {
        pError->m_cause = CFileException::generic;
        pError->m_lOsError = EINVAL;
        pError->m_strFileName = lpszFileName;
      }
      return FALSE;
  }
  // modeNoTruncate counts only together with modeCreate: both keep an existing file's contents,
  // while modeCreate alone empties it.
  if (nOpenFlags & modeCreate) flags |= (nOpenFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;

  if ((nOpenFlags & 3) != modeRead) base::IgnoreFileSizeSignal();

  m_strFileName = lpszFileName != nullptr ? FullPath(lpszFileName) : CString();
  std::string path = NativePath(lpszFileName);
  // Opening a pipe or a device does not wait for its other end; what is read or
  // written afterwards waits as usual.
  int fd = open(path.c_str(), flags | O_NONBLOCK, 0666);
  // errno is saved at once, because the calls that follow may overwrite it.
  int nError = fd < 0 ? errno : 0;
  if (fd >= 0) {
    // Without this, Read and Write on an empty or full pipe would fail with EAGAIN instead of
    // waiting.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The file system opens directories for reading; as files they are out of bounds.
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      close(fd);
      fd = -1;
      nError = EACCES;
    }
  }
  if (fd < 0) {
    if (pError != nullptr) {
      pError->m_cause = CFileException::OsErrorToException(nError);
      // A missing file in a missing folder is a bad path.
      if (nError == ENOENT) {
        // "/a/b.txt" gives the folder "/a". A name without '/' or directly under the root gives an
        // empty folder, and the cause stays fileNotFound.
        std::string dir = path.substr(
            0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
        struct stat st;
        if (!dir.empty() && stat(dir.c_str(), &st) != 0) pError->m_cause = CFileException::badPath;
      }
      pError->m_lOsError = nError;
      pError->m_strFileName = lpszFileName;
    }
    m_strFileName.Empty();
    return FALSE;
  }
  m_hFile = static_cast<UINT>(fd);
  m_bCloseOnDelete = TRUE;
  return TRUE;
}

DWORD CFile::GetPosition() const {
  // Moving by 0 from the current place reports the position without changing it; a pipe fails with
  // ESPIPE, which becomes badSeek.
  off_t pos = lseek(static_cast<int>(m_hFile), 0, SEEK_CUR);
  if (pos < 0) CFileException::ThrowOsError(errno, m_strFileName);
  return static_cast<DWORD>(pos);
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
  // Cleared first, so the caller finds zeros when the call returns FALSE.
  std::memset(&rStatus, 0, sizeof rStatus);
  struct stat st;
  if (m_hFile == hFileNull || fstat(static_cast<int>(m_hFile), &st) != 0) return FALSE;
  FillStatus(st, rStatus);
  rStatus.m_attribute = AttributesOf(st);
  CopyName(m_strFileName, rStatus);
  return TRUE;
}

CString CFile::GetFileName() const { return m_strFileName.Mid(NameStart(m_strFileName)); }

CString CFile::GetFileTitle() const {
  CString strName = GetFileName();
  int nDot = strName.ReverseFind('.');
  // A dot in first place does not start an extension: ".profile" stays whole, while "a.tar.gz"
  // gives "a.tar".
  return nDot > 0 ? strName.Left(nDot) : strName;
}

CString CFile::GetFilePath() const { return m_strFileName; }

// Changes only the name reported here and in exceptions; the open file stays the same.
void CFile::SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

LONG CFile::Seek(LONG lOff, UINT nFrom) {
  // Every value other than current and end counts from the beginning.
  int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
  off_t pos = lseek(static_cast<int>(m_hFile), lOff, whence);
  if (pos < 0) {
    int nError = errno;
    // From lseek, EINVAL means a place before the start of the file; the general mapping would
    // call it generic.
    AfxThrowFileException(
        nError == EINVAL ? CFileException::badSeek : CFileException::OsErrorToException(nError),
        nError, m_strFileName);
  }
  return static_cast<LONG>(pos);
}

void CFile::SetLength(DWORD dwNewLen) {
  if (ftruncate(static_cast<int>(m_hFile), static_cast<off_t>(dwNewLen)) != 0)
    CFileException::ThrowOsError(errno, m_strFileName);
}

DWORD CFile::GetLength() const {
  // Like the position, the length is only defined for a file that can seek.
  GetPosition();
  struct stat st;
  if (fstat(static_cast<int>(m_hFile), &st) != 0)
    CFileException::ThrowOsError(errno, m_strFileName);
  return static_cast<DWORD>(st.st_size);
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
  BYTE* p = static_cast<BYTE*>(lpBuf);
  UINT nRead = 0;
  // One read may return less than asked, as pipes do, so the loop goes on until the count is met
  // or the file ends. A call interrupted by a signal is repeated.
  while (nRead < nCount) {
    ssize_t n = read(static_cast<int>(m_hFile), p + nRead, nCount - nRead);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_strFileName);
    }
    if (n == 0) break;
    nRead += static_cast<UINT>(n);
  }
  return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  const BYTE* p = static_cast<const BYTE*>(lpBuf);
  UINT nWritten = 0;
  while (nWritten < nCount) {
    ssize_t n = write(static_cast<int>(m_hFile), p + nWritten, nCount - nWritten);
    if (n < 0) {
      if (errno == EINTR) continue;
      CFileException::ThrowOsError(errno, m_strFileName);
    }
    // No errno goes with a write that takes nothing, hence the -1; giving up here also keeps the
    // loop from running forever.
    if (n == 0) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
    nWritten += static_cast<UINT>(n);
  }
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  // EINVAL and EROFS come from descriptors that cannot be synchronised, such as pipes, and do not
  // count as failures.
  if (fsync(static_cast<int>(m_hFile)) != 0 && errno != EINVAL && errno != EROFS)
    CFileException::ThrowOsError(errno, m_strFileName);
}

void CFile::Close() {
  int nError = 0;
  if (m_hFile != hFileNull && close(static_cast<int>(m_hFile)) != 0) nError = errno;
  // The object is reset before anything is thrown, so after a failed Close it is closed all the
  // same and the descriptor is not closed twice. The name is copied first because the exception
  // needs it.
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  CString strName = m_strFileName;
  m_strFileName.Empty();
  if (nError != 0 && nError != EINTR) CFileException::ThrowOsError(nError, strName);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) close(static_cast<int>(m_hFile));
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
  std::string from = NativePath(lpszOldName);
  std::string to = NativePath(lpszNewName);
  // Renaming never replaces an existing file.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  int nError = errno;
  // These errors mean that the kernel or the file system lacks the no-replace flag, so the target
  // is looked up first. lstat also finds a symbolic link that leads nowhere.
  if (nError == EINVAL || nError == ENOSYS) {
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
      nError = EEXIST;
    } else if (std::rename(from.c_str(), to.c_str()) == 0) {
      return;
    } else {
      nError = errno;
    }
  }
  // The exception names the old file even when an existing target was the obstacle; that case,
  // EEXIST, is reported as accessDenied.
  CFileException::ThrowOsError(nError, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName) {
  if (unlink(NativePath(lpszFileName).c_str()) != 0)
    CFileException::ThrowOsError(errno, lpszFileName);
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
  std::memset(&rStatus, 0, sizeof rStatus);
  std::string path = NativePath(lpszFileName);
  struct stat st;
  if (lpszFileName == nullptr || stat(path.c_str(), &st) != 0) return FALSE;
  FillStatus(st, rStatus);
  rStatus.m_attribute = AttributesOf(st);
  CopyName(FullPath(lpszFileName), rStatus);
  return TRUE;
}
