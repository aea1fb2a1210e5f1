// A document's file. Opened for writing it is a copy: the data go to a temporary file
// beside the target (base::ReplacementFile), which takes the target's place only when
// Close succeeds. Abort, or a failed Close, removes the temporary file and leaves the
// target as it was. Opened for reading it must be a regular file. A long new version
// starts for the disk as it is written, so that the flush of Close waits for little.
#pragma once

#include "base/ReplacementFile.h"
#include "framework/File.h"

class CMirrorFile : public CFile {
 public:
  CMirrorFile() = default;
  ~CMirrorFile() override;

  // Without modeCreate the file itself is opened; a pipe, a device or a folder is
  // refused.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  // Throws CFileException when the target cannot be replaced.
  void Close() override;
  void Abort() override;
  void Write(const void* lpBuf, UINT nCount) override;

 protected:
  base::ReplacementFile m_replacement;
  // Bytes written since the disk was last asked to take what was written.
  ULONGLONG m_nUnstarted = 0;
};
