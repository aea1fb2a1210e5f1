// Binary files of the file system. Paths are in the ANSI code page and may use '\' or
// '/'; errors are thrown as CFileException (Open reports them instead).
#pragma once

#include <ctime>

#include "base/wintypes.h"
#include "framework/Object.h"
#include "framework/String.h"

class CFileException;

struct CFileStatus {
  time_t m_ctime;
  time_t m_mtime;
  time_t m_atime;
  LONG m_size;
  BYTE m_attribute;  // CFile::Attribute bits
  BYTE m_padding;
  TCHAR m_szFullName[MAX_PATH];
};

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum Attribute {
    normal = 0x00,
    readOnly = 0x01,
    hidden = 0x02,
    system = 0x04,
    volume = 0x08,
    directory = 0x10,
    archive = 0x20
  };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };
  static constexpr UINT hFileNull = 0xFFFFFFFF;

  CFile();
  // Wraps a descriptor that stays open when the object goes.
  explicit CFile(int hFile);
  // Opens the file or throws the CFileException that says why not.
  CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
  // Closes the file if this object opened it, without throwing.
  ~CFile() override;

  virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  virtual DWORD GetPosition() const;
  BOOL GetStatus(CFileStatus& rStatus) const;
  virtual CString GetFileName() const;
  virtual CString GetFileTitle() const;
  virtual CString GetFilePath() const;
  virtual void SetFilePath(LPCTSTR lpszNewName);

  virtual LONG Seek(LONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
  virtual void SetLength(DWORD dwNewLen);
  virtual DWORD GetLength() const;

  // Bytes read; fewer than asked only at the end of the file.
  virtual UINT Read(void* lpBuf, UINT nCount);
  // All of it, or a CFileException (diskFull when the disk takes no more).
  virtual void Write(const void* lpBuf, UINT nCount);

  virtual void Flush();
  virtual void Close();
  // Closes without throwing.
  virtual void Abort();

  static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
  static void Remove(LPCTSTR lpszFileName);
  static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);

  UINT m_hFile;
  BOOL m_bCloseOnDelete;
  CString m_strFileName;
};
