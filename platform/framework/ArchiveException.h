// Raised by archives: a cause and the name of the archive's file.
#pragma once

#include "framework/Exception.h"
#include "framework/String.h"

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  // The values index the message table in GetErrorMessage, so both must change together, and
  // badSchema must stay last because it is the upper bound there.
  enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

  explicit CArchiveException(int cause = CArchiveException::none,
                             LPCTSTR lpszArchiveName = nullptr);

  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;

  int m_cause;
  // When empty, the message shows a placeholder.
  CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
