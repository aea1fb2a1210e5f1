#include "hooks/SubclassWnd.h"

#include <memory>

#include "framework/MapPtrToPtr.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

namespace {

// Window handle to the newest hook attached to it. Used by the user-interface thread
// alone, so it has no lock.
CMapPtrToPtr& HookMap() {
  static std::unique_ptr<CMapPtrToPtr> pMap(new CMapPtrToPtr(10));
  return *pMap;
}

CSubclassWnd* HeadOf(HWND hWnd) {
  void* pHead = nullptr;
  return HookMap().Lookup(hWnd, pHead) ? static_cast<CSubclassWnd*>(pHead) : nullptr;
}

}  // namespace

CSubclassWnd::CSubclassWnd() : m_hWnd(nullptr), m_pOldWndProc(nullptr), m_pNext(nullptr) {}

CSubclassWnd::~CSubclassWnd() {
  if (m_hWnd != nullptr) HookWindow(static_cast<HWND>(nullptr));
}

CSubclassWnd* CSubclassWnd::GetFirstHook(HWND hWnd) { return HeadOf(hWnd); }

BOOL CSubclassWnd::HookWindow(CWnd* pWnd) {
  return HookWindow(pWnd != nullptr ? pWnd->m_hWnd : static_cast<HWND>(nullptr));
}

BOOL CSubclassWnd::HookWindow(HWND hWnd) {
  if (hWnd != nullptr) {
    // One hook belongs to one chain at a time.
    if (m_hWnd != nullptr) HookWindow(static_cast<HWND>(nullptr));
    CSubclassWnd* pHead = HeadOf(hWnd);
    m_pNext = pHead;
    HookMap().SetAt(hWnd, this);
    if (pHead != nullptr) {
      m_pOldWndProc = pHead->m_pOldWndProc;
    } else {
      m_pOldWndProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&HookWndProc)));
    }
    m_hWnd = hWnd;
    return TRUE;
  }
  if (m_hWnd == nullptr) return TRUE;
  CSubclassWnd* pHead = HeadOf(m_hWnd);
  if (pHead == this) {
    if (m_pNext != nullptr) {
      HookMap().SetAt(m_hWnd, m_pNext);
    } else {
      // The last hook gives the window back its procedure, whatever it has now.
      HookMap().RemoveKey(m_hWnd);
      ::SetWindowLongA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
    }
  } else {
    for (CSubclassWnd* pHook = pHead; pHook != nullptr; pHook = pHook->m_pNext) {
      if (pHook->m_pNext == this) {
        pHook->m_pNext = m_pNext;
        break;
      }
    }
  }
  m_pOldWndProc = nullptr;
  m_hWnd = nullptr;
  return TRUE;
}

LRESULT CSubclassWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_pNext != nullptr) return m_pNext->WindowProc(msg, wParam, lParam);
  if (m_pOldWndProc != nullptr) return ::CallWindowProcA(m_pOldWndProc, m_hWnd, msg, wParam, lParam);
  // Detached from inside its own handling, as the oldest hook: the window's default
  // handling is all that is left to pass the message to.
  return ::DefWindowProcA(AfxGetThreadState()->m_lastSentMsg.hwnd, msg, wParam, lParam);
}

LRESULT CSubclassWnd::Default() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return CSubclassWnd::WindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CALLBACK HookWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  const MSG savedMsg = pState->m_lastSentMsg;
  pState->m_lastSentMsg.hwnd = hWnd;
  pState->m_lastSentMsg.message = msg;
  pState->m_lastSentMsg.wParam = wParam;
  pState->m_lastSentMsg.lParam = lParam;
  // Restores the record on every way out, a handler's exception included.
  struct Restore {
    AFX_THREAD_STATE* pState;
    const MSG& saved;
    ~Restore() { pState->m_lastSentMsg = saved; }
  } restore{pState, savedMsg};

  CSubclassWnd* pHead = HeadOf(hWnd);
  if (pHead == nullptr) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // No hook sees the window's end: all detach, the last one giving the window back
    // its procedure, which then gets the message.
    WNDPROC pfnOldWndProc = pHead->m_pOldWndProc;
    while (CSubclassWnd* pHook = HeadOf(hWnd)) pHook->HookWindow(static_cast<HWND>(nullptr));
    return ::CallWindowProcA(pfnOldWndProc, hWnd, msg, wParam, lParam);
  }
  return pHead->WindowProc(msg, wParam, lParam);
}
