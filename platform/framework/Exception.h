// The framework's exceptions: thrown as pointers (throw new CFileException(...)) and
// caught as catch (CException* e) { ...; e->Delete(); }.
#pragma once

#include <exception>

#include "base/wintypes.h"
#include "framework/Object.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE);
  ~CException() override;

  // Frees the exception unless it is one of the framework's preallocated ones.
  void Delete();

  // Copies the text describing the error; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr);
  // Shows the error text (or the string resource nMessageID when there is none) to the
  // user; returns the button chosen.
  virtual int ReportError(UINT nType = 0, UINT nMessageID = 0);

 protected:
  // Copies lpszText into the caller's buffer, cut at a character boundary.
  static BOOL CopyErrorMessage(LPCTSTR lpszText, LPTSTR lpszError, UINT nMaxError);

  BOOL m_bAutoDelete;
};

// Frees the exception caught by CATCH when its handler ends, unless the handler is left
// by throwing (THROW_LAST or a new THROW), as the framework's handlers behave.
class AfxExceptionGuard {
 public:
  explicit AfxExceptionGuard(CException* e)
      : m_pException(e), m_nUncaught(std::uncaught_exceptions()) {}
  ~AfxExceptionGuard() {
    if (m_pException != nullptr && std::uncaught_exceptions() == m_nUncaught)
      m_pException->Delete();
  }
  AfxExceptionGuard(const AfxExceptionGuard&) = delete;
  AfxExceptionGuard& operator=(const AfxExceptionGuard&) = delete;

 private:
  CException* m_pException;
  int m_nUncaught;
};

#define TRY try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {   \
    AfxExceptionGuard afxExceptionGuard(e);
#define AND_CATCH(class_name, e) \
  }                              \
  catch (class_name * e) {       \
    AfxExceptionGuard afxExceptionGuard(e);
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
#define THROW_LAST() throw
