/*
 * Runs a thread either as one plain function or as a message loop, with an object standing for it.
 * CreateThread starts the system thread in ThreadEntry, which records the object in the per-thread
 * state, runs the function or InitInstance and Run, and deletes the object at the end if
 * m_bAutoDelete is set. Run alternates between OnIdle while the queue is empty and PumpMessage,
 * until WM_QUIT leads to ExitInstance. Exceptions from window procedures are turned into a message
 * result here.
 */
#include "framework/WinThread.h"

#include "framework/Exception.h"
#include "framework/FrameworkIds.h"
#include "framework/HandleMap.h"
#include "framework/MemoryException.h"
#include "framework/ThreadState.h"
#include "framework/UserException.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(nullptr),
      m_pActiveWnd(nullptr),
      m_bAutoDelete(TRUE),
      m_hThread(nullptr),
      m_nThreadID(0),
      m_msgCur{},
      m_pfnThreadProc(nullptr),
      m_pThreadParams(nullptr),
      m_ptCursorLast(-1, -1),
      m_nMsgLast(0) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
  m_pfnThreadProc = pfnThreadProc;
  m_pThreadParams = pParam;
}

// Closing the handle does not stop a running thread. The per-thread pointer is cleared so that
// AfxGetThread does not return a deleted object, but only in the state of the thread that runs
// this destructor.
CWinThread::~CWinThread() {
  if (m_hThread != nullptr) ::CloseHandle(m_hThread);
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pCurrentWinThread == this) pState->m_pCurrentWinThread = nullptr;
}

DWORD WINAPI CWinThread::ThreadEntry(LPVOID pParam) {
  CWinThread* pThread = static_cast<CWinThread*>(pParam);
  AfxGetThreadState()->m_pCurrentWinThread = pThread;
  UINT nResult = 0;
  if (pThread->m_pfnThreadProc != nullptr) {
    nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
  } else if (pThread->InitInstance()) {
    nResult = static_cast<UINT>(pThread->Run());
  } else {
    nResult = static_cast<UINT>(pThread->ExitInstance());
  }
  AfxGetThreadState()->m_pCurrentWinThread = nullptr;
  // From here on the object may be gone, which is why the exit code is kept in a local.
  if (pThread->m_bAutoDelete) delete pThread;
  return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize,
                              LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  // The handle stays set after the thread has ended, so an object starts a thread only once.
  if (m_hThread != nullptr) return FALSE;
  DWORD nThreadID = 0;
  // The object's fields are set before the thread may run.
  HANDLE hThread = ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, this,
                                  dwCreateFlags | CREATE_SUSPENDED, &nThreadID);
  if (hThread == nullptr) return FALSE;
  m_hThread = hThread;
  m_nThreadID = nThreadID;
  if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(hThread);
  return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != nullptr ? m_pActiveWnd : m_pMainWnd; }

// An object with neither a function nor an override of this ends at once through ExitInstance.
BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // PM_NOREMOVE leaves the message for PumpMessage. The first idle call gets 0, the next 1; once
    // OnIdle returns FALSE, PumpMessage blocks in GetMessage until something arrives.
    while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
  }
}

BOOL CWinThread::PumpMessage() {
  if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
  AfxGetThreadState()->m_msgCur = m_msgCur;
  // WM_KICKIDLE is not dispatched: it only wakes the loop, and IsIdleMessage then starts a new
  // idle round.
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  CWnd* pMainWnd = GetMainWnd();
  HWND hWndMain = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
  if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
  // A window outside the main window's tree (a modeless dialog) still gets the main
  // window's accelerators.
  if (pMainWnd != nullptr && pMsg->hwnd != nullptr) {
    CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
    if (pWnd != nullptr && pWnd->GetTopLevelParent() != pMainWnd)
      return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
  if (lCount <= 0) {
    CWnd* pMainWnd = m_pMainWnd;
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible()) {
      AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
      pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
  } else if (AfxGetThreadState()->m_nTempMapLock == 0) {
    AfxLockTempMaps();
    AfxUnlockTempMaps();
  }
  // For count 0 this is FALSE, so an override that wants the call with count 1, which frees
  // temporary objects, has to return TRUE itself.
  return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    // A repeated move at the same point must not restart idle work, or the loop would keep
    // updating the user interface.
    if (m_ptCursorLast == CPoint(pMsg->pt) && pMsg->message == m_nMsgLast) return FALSE;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return TRUE;
  }
  // The caret's blink timer (WM_SYSTIMER) changes nothing either.
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

// For WM_QUIT wParam is the code given to PostQuitMessage. If InitInstance failed before any
// message was read, m_msgCur is still zeroed and the result is 0.
int CWinThread::ExitInstance() { return static_cast<int>(m_msgCur.wParam); }

namespace {

LRESULT HandleWndProcException(CException* e, const MSG* pMsg) {
  // The result -1 makes the creation of the window fail.
  if (pMsg->message == WM_CREATE) return -1;
  // Without validation the update region would stay and WM_PAINT would come again at once.
  if (pMsg->message == WM_PAINT) {
    ::ValidateRect(pMsg->hwnd, nullptr);
    return 0;
  }
  UINT nIDP = AFX_IDP_INTERNAL_FAILURE;
  // A zero lParam means a menu item or accelerator, not a control's notification.
  if (pMsg->message == WM_COMMAND && pMsg->lParam == 0) nIDP = AFX_IDP_COMMAND_FAILURE;
  // A user exception was reported when it was raised.
  if (e->IsKindOf(RUNTIME_CLASS(CUserException))) return 0;
  if (e->IsKindOf(RUNTIME_CLASS(CMemoryException)))
    e->ReportError(MB_ICONEXCLAMATION | MB_SYSTEMMODAL, AFX_IDP_FAILED_MEMORY_ALLOC);
  else
    e->ReportError(MB_ICONSTOP, nIDP);
  return 0;
}

}  // namespace

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg) {
  return HandleWndProcException(e, pMsg);
}

CWinThread* AfxGetThread() { return AfxGetThreadState()->m_pCurrentWinThread; }

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg) {
  if (CWinThread* pThread = AfxGetThread()) return pThread->ProcessWndProcException(e, pMsg);
  return HandleWndProcException(e, pMsg);
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
  CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
  // Always created suspended, so that the priority is set before the function runs; the caller's
  // own flag decides about the resume below.
  if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
    delete pThread;
    return nullptr;
  }
  pThread->SetThreadPriority(nPriority);
  if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
  return pThread;
}
