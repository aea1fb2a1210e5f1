// Ends an operation the user has already been told about: handlers stop it silently.
#pragma once

#include "framework/Exception.h"

class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
 public:
  explicit CUserException(BOOL bAutoDelete = TRUE);
};

[[noreturn]] void AfxThrowUserException();
