// A document's file. Opened for writing it is a copy: the data go to a temporary file
// beside the target (base::ReplacementFile), which takes the target's place only when
// Close succeeds. Abort, or a failed Close, removes the temporary file and leaves the
// target as it was. Opened for reading it must be a regular file.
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

 protected:
  base::ReplacementFile m_replacement;
};
