// A thread of the framework: a user-interface thread with its message loop and idle
// processing (the application is one), or a worker thread running one function.
#pragma once

#include "base/winbase.h"
#include "framework/CmdTarget.h"
#include "framework/Point.h"

class CWnd;
class CException;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();
  // A worker thread; CreateThread starts it.
  CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
  ~CWinThread() override;

  BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                    LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
  DWORD ResumeThread();
  BOOL SetThreadPriority(int nPriority);
  int GetThreadPriority();
  operator HANDLE() const { return m_hThread; }

  CWnd* m_pMainWnd;
  CWnd* m_pActiveWnd;
  BOOL m_bAutoDelete;  // the object is deleted when its thread ends
  HANDLE m_hThread;
  DWORD m_nThreadID;
  MSG m_msgCur;

  virtual CWnd* GetMainWnd();
  virtual BOOL InitInstance();
  // Pumps messages, doing idle work whenever the queue is empty, until WM_QUIT; the
  // result is ExitInstance's.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // lCount counts the calls since the last message: 0 updates the user interface of the
  // main window and its bars, 1 frees temporary objects. TRUE asks for another call.
  virtual BOOL OnIdle(LONG lCount);
  // FALSE for messages after which idle work is not needed again (a mouse move that did
  // not move, WM_PAINT).
  virtual BOOL IsIdleMessage(MSG* pMsg);
  virtual int ExitInstance();
  // A framework exception that reached a window procedure: -1 for WM_CREATE, the
  // window validated for WM_PAINT, else reported to the user; the result is the message's.
  virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

  AFX_THREADPROC m_pfnThreadProc;
  LPVOID m_pThreadParams;

 protected:
  CPoint m_ptCursorLast;
  UINT m_nMsgLast;

 private:
  static DWORD WINAPI ThreadEntry(LPVOID pParam);
};

// The framework thread object of the calling thread (the application on its thread).
CWinThread* AfxGetThread();
void AfxPostQuitMessage(int nExitCode);
LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg);

// Starts a worker thread running pfnThreadProc(pParam); the object deletes itself when
// the thread ends unless m_bAutoDelete is cleared first (start it suspended for that).
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
