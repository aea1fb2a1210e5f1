/*
 * Ties the application's wait count to object lifetime, so nested scopes add up; without an
 * application nothing happens.
 */
#include "framework/WaitCursor.h"

#include "framework/WinApp.h"

CWaitCursor::CWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(-1);
}

void CWaitCursor::Restore() {
  if (CWinApp* pApp = AfxGetApp()) pApp->DoWaitCursor(0);
}
