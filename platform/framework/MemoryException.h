// Raised when the framework cannot allocate memory.
#pragma once

#include "framework/Exception.h"

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  explicit CMemoryException(BOOL bAutoDelete = TRUE);
  BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) override;
};

// Throws the framework's preallocated memory exception: raising it needs no memory.
[[noreturn]] void AfxThrowMemoryException();
