// A file opened for writing through a copy: the data go to a temporary file beside the
// target, which replaces the target only when Close succeeds. Abort, or a failed
// Close, removes the temporary file and leaves the target as it was.
#pragma once

#include "framework/File.h"

class CMirrorFile : public CFile {
 public:
  CMirrorFile() = default;
  ~CMirrorFile() override;

  // Without modeCreate the file itself is opened.
  BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
  // Throws CFileException when the target cannot be replaced.
  void Close() override;
  void Abort() override;

  // The temporary file written for lpszFileName: its name with ".tmp" added.
  static CString MirrorNameOf(LPCTSTR lpszFileName);

 protected:
  CString m_strMirrorName;
  CString m_strTargetName;
};
