// The framework's window procedure: how a message travels from AfxWndProc through the
// object's WindowProc and message map, and on to the window's own procedure.
#include <atomic>
#include <unordered_map>

#include "controls/tooltipapi.h"
#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/Exception.h"
#include "framework/MemoryException.h"
#include "framework/Menu.h"
#include "framework/ThreadState.h"
#include "framework/WinThread.h"
#include "framework/Wnd.h"

namespace {

// Saves the thread's current-message record for one dispatch and restores it after,
// also when the handler throws.
class LastSentMsgScope {
 public:
  // Dispatches nest when a handler sends another message. If a WM_SIZE handler sends WM_SETTEXT,
  // the inner scope records WM_SETTEXT and then puts WM_SIZE back, so a later Default() in the
  // outer handler still resends the right message.
  LastSentMsgScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
      : m_pState(AfxGetThreadState()), m_saved(m_pState->m_lastSentMsg) {
    // Only these four fields are replaced; the time and point keep whatever the record held
    // before.
    m_pState->m_lastSentMsg.hwnd = hWnd;
    m_pState->m_lastSentMsg.message = nMsg;
    m_pState->m_lastSentMsg.wParam = wParam;
    m_pState->m_lastSentMsg.lParam = lParam;
  }
  ~LastSentMsgScope() { m_pState->m_lastSentMsg = m_saved; }
  // A copy would restore the saved record a second time, at the wrong moment.
  LastSentMsgScope(const LastSentMsgScope&) = delete;
  LastSentMsgScope& operator=(const LastSentMsgScope&) = delete;

 private:
  // Must be declared before m_saved, whose initializer reads through it.
  AFX_THREAD_STATE* m_pState;
  MSG m_saved;
};

// Called by the system for this thread's CBT events. It acts once, on the first window created
// after AfxHookWindowCreate has named an object, and otherwise just passes the event on.
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (code == HCBT_CREATEWND && pState->m_pWndInit != nullptr) {
    // The window is attached and subclassed before it sees its first message.
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    CWnd* pWndInit = pState->m_pWndInit;
    // Cleared before anything else runs, so that a further window created from PreSubclassWindow
    // is not attached to the same object. The null also tells AfxUnhookWindowCreate that the
    // window was seen.
    pState->m_pWndInit = nullptr;
    if (pWndInit->Attach(hWnd)) {
      pWndInit->PreSubclassWindow();
      WNDPROC* pOldWndProc = pWndInit->GetSuperWndProcAddr();
      WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtrA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
      // A window whose class already uses AfxWndProc would get that procedure back as the old one.
      // Storing it would make DefWindowProc call AfxWndProc again without end.
      if (oldWndProc != &AfxWndProc) *pOldWndProc = oldWndProc;
    }
  }
  // Other hooks are called in either case, and their answer decides whether the creation goes on.
  return ::CallNextHookEx(pState->m_hHookOldCbtFilter, code, wParam, lParam);
}

// Window-message lookups by (message map, message), per thread. A reset only counts up
// the generation, so it never touches another thread's cache, nor one already gone at
// the end of the process.
std::atomic<unsigned> g_nMsgCacheGeneration{0};

// A null entry is a valid cached answer: it records that the map chain has no handler for that
// message.
struct MsgCache {
  unsigned nGeneration = 0;
  std::unordered_map<UINT_PTR, const AFX_MSGMAP_ENTRY*> entries;
};

// Gives the calling thread's cache, emptied first if a reset has happened since its last use. With
// the global count at 3 and the cache at 2, the entries are dropped and the cache moves to 3.
// Relaxed order is enough because the counter guards no other shared data.
MsgCache& ThreadMsgCache() {
  static thread_local MsgCache cache;
  unsigned nGeneration = g_nMsgCacheGeneration.load(std::memory_order_relaxed);
  if (cache.nGeneration != nGeneration) {
    cache.entries.clear();
    cache.nGeneration = nGeneration;
  }
  return cache;
}

// Searches the most derived map first and then each base map, so a derived class's entry wins over
// the one it replaces. Each entry table must end with AfxSig_end, the only thing that stops the
// inner loop.
const AFX_MSGMAP_ENTRY* FindWindowEntry(const AFX_MSGMAP* pMap, UINT message) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* lpEntry = pMap->lpEntries; lpEntry->nSig != AfxSig_end; ++lpEntry) {
      // Numbers from 0xC000 up are registered messages, known only at run time. Their entries all
      // carry 0xC000 as the message, and their nSig field holds the address of the variable with
      // the real number.
      if (message < 0xC000) {
        // Requiring a zero code and id skips entries bound to a particular command, control or
        // notification.
        if (lpEntry->nMessage == message && lpEntry->nCode == 0 && lpEntry->nID == 0) return lpEntry;
      } else if (lpEntry->nMessage == 0xC000 &&
                 *reinterpret_cast<const UINT*>(lpEntry->nSig) == message) {
        return lpEntry;
      }
    }
  }
  return nullptr;
}

// For a map at 0x7FF612345678 and message 0x0005 the key is 0x00057FF612345678. Failed searches
// are stored too, so a message nobody handles walks the map chain once per thread and then costs
// one lookup.
const AFX_MSGMAP_ENTRY* LookupWindowEntry(const AFX_MSGMAP* pMap, UINT message) {
  // Map addresses lie below 2^48, messages below 2^16: the key is unique.
  UINT_PTR key = reinterpret_cast<UINT_PTR>(pMap) | (static_cast<UINT_PTR>(message) << 48);
  auto& entries = ThreadMsgCache().entries;
  auto it = entries.find(key);
  if (it != entries.end()) return it->second;
  const AFX_MSGMAP_ENTRY* lpEntry = FindWindowEntry(pMap, message);
  entries.emplace(key, lpEntry);
  return lpEntry;
}

// The update-handler answer for a command about to run: only whether it is enabled.
class CTestCmdUI : public CCmdUI {
 public:
  // Only records the answer, since no menu item or button stands behind this test.
  void Enable(BOOL bOn) override {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  // Starts as TRUE so that a command without an update handler may run.
  BOOL m_bEnabled = TRUE;
};

// The macros keep the sign of each half, which matters for points left of or above the origin:
// 0x0010FFFB gives x = -5 and y = 16.
CPoint PointOf(LPARAM lParam) { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); }

}  // namespace

// Takes effect in each thread at its next lookup, when ThreadMsgCache sees the new count.
void AfxResetMsgCache() { g_nMsgCacheGeneration.fetch_add(1, std::memory_order_relaxed); }

// Finds the object for the handle and hands the message over. It must not create a temporary
// object, so it looks only among the permanent ones.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  // Answered before the object lookup, so it works for any window that uses this procedure.
  if (nMsg == WM_QUERYAFXWNDPROC) return 1;
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // A window without an object, such as one already detached in OnNcDestroy, still gets the
  // system's handling.
  if (pWnd == nullptr) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AfxGetAfxWndProc() { return &AfxWndProc; }

// Framework exceptions stop here, because they must not unwind through the system code that called
// the window procedure. The scope lies outside the try block, so the message record is still this
// message's while the exception is processed. Other exception types are not caught.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  LastSentMsgScope scope(hWnd, nMsg, wParam, lParam);
  try {
    return pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    MSG msg{hWnd, nMsg, wParam, lParam, 0, {}};
    LRESULT lResult = AfxProcessWndProcException(e, &msg);
    // Deleted only after processing, which still reads the exception.
    e->Delete();
    return lResult;
  }
}

// Must be called on the thread that creates the window, just before the creation, and paired with
// AfxUnhookWindowCreate after it. The object named here is attached to the next window the thread
// creates.
void AfxHookWindowCreate(CWnd* pWnd) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pWndInit == pWnd) return;
  // One hook per thread is enough, so a hook left in place is used again.
  if (pState->m_hHookOldCbtFilter == nullptr) {
    pState->m_hHookOldCbtFilter =
        ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    // Throws before m_pWndInit is set, so a failed installation leaves no object waiting.
    if (pState->m_hHookOldCbtFilter == nullptr) AfxThrowMemoryException();
  }
  pState->m_pWndInit = pWnd;
}

// Returns FALSE if the object is still waiting, which means the hook never saw a window being
// created for it. TRUE says only that nothing is waiting.
BOOL AfxUnhookWindowCreate() {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_hHookOldCbtFilter != nullptr) {
    ::UnhookWindowsHookEx(pState->m_hHookOldCbtFilter);
    pState->m_hHookOldCbtFilter = nullptr;
  }
  if (pState->m_pWndInit != nullptr) {
    // Otherwise the next window created under a hook would be attached to this object.
    pState->m_pWndInit = nullptr;
    return FALSE;
  }
  return TRUE;
}

// Default handling runs only when OnWndMsg reports the message as unhandled; a handler that wants
// both calls Default() itself.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

// Tries the object's own saved procedure, then the one in the slot that the creation hook fills,
// then the system's. CallWindowProc is required for the first two, because a stored procedure may
// be a special handle instead of a plain function address.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  WNDPROC pfnWndProc = *GetSuperWndProcAddr();
  if (pfnWndProc != nullptr) return ::CallWindowProcA(pfnWndProc, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Works only while a message is being dispatched, since it takes the message from the thread's
// record and not from its caller.
LRESULT CWnd::Default() {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// TRUE means handled, with the result in *pResult. On FALSE *pResult is left as it was.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    // A handled command gives the result 1, whatever its handler did.
    if (!OnCommand(wParam, lParam)) return FALSE;
    lResult = 1;
  } else if (message == WM_NOTIFY) {
    // A notification without a structure is left unhandled, because OnNotify reads the structure
    // at once.
    if (lParam == 0 || !OnNotify(wParam, lParam, &lResult)) return FALSE;
  } else {
    // Every control-colour message reaches the handlers as WM_CTLCOLOR with its type.
    AFX_CTLCOLOR ctl;
    // The type is the distance from the first message of the range: WM_CTLCOLORSTATIC (0x138)
    // minus WM_CTLCOLORMSGBOX (0x132) gives 6, which is CTLCOLOR_STATIC. The structure lives on
    // this stack frame, so handlers may use it only during the call.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
      ctl.hWnd = reinterpret_cast<HWND>(lParam);
      ctl.hDC = reinterpret_cast<HDC>(wParam);
      ctl.nCtlType = message - WM_CTLCOLORMSGBOX;
      message = WM_CTLCOLOR;
      wParam = 0;
      lParam = reinterpret_cast<LPARAM>(&ctl);
    }
    const AFX_MSGMAP_ENTRY* lpEntry = LookupWindowEntry(GetMessageMap(), message);
    if (lpEntry == nullptr) return FALSE;
    lResult = DispatchEntry(lpEntry, message, wParam, lParam);
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}

LRESULT CWnd::DispatchEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam,
                            LPARAM lParam) {
  const AFX_PMSG pfn = lpEntry->pfn;
  const UINT_PTR nSig = message >= 0xC000 ? AfxSig_lwl : lpEntry->nSig;
  const UINT wLow = LOWORD(wParam);
  const UINT wHigh = HIWORD(wParam);
  const UINT lLow = LOWORD(lParam);
  const UINT lHigh = HIWORD(lParam);
  switch (nSig) {
    case AfxSig_vv:
      (this->*AfxMsgFnAs<void (CWnd::*)()>(pfn))();
      return 0;
    case AfxSig_bv:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)()>(pfn))();
    case AfxSig_wv:
      return static_cast<LRESULT>((this->*AfxMsgFnAs<UINT (CWnd::*)()>(pfn))());
    case AfxSig_vw:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT)>(pfn))(static_cast<UINT>(wParam));
      return 0;
    case AfxSig_lwl:
      return (this->*AfxMsgFnAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    case AfxSig_is:
      return (this->*AfxMsgFnAs<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(
          reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_bs:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(
          reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_vwii:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, int, int)>(pfn))(
          static_cast<UINT>(wParam), static_cast<int>(lLow), static_cast<int>(lHigh));
      return 0;
    case AfxSig_vii:
      (this->*AfxMsgFnAs<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(lLow),
                                                        static_cast<short>(lHigh));
      return 0;
    case AfxSig_bD:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)(CDC*)>(pfn))(
          CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case AfxSig_vwWb:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
          wLow, FromHandle(reinterpret_cast<HWND>(lParam)), static_cast<BOOL>(wHigh));
      return 0;
    case AfxSig_vbWW:
      // The window that comes is in lParam, the one that goes in wParam.
      (this->*AfxMsgFnAs<void (CWnd::*)(BOOL, CWnd*, CWnd*)>(pfn))(
          reinterpret_cast<HWND>(lParam) == m_hWnd, FromHandle(reinterpret_cast<HWND>(lParam)),
          FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case AfxSig_vbh:
      (this->*AfxMsgFnAs<void (CWnd::*)(BOOL, HTASK)>(pfn))(static_cast<BOOL>(wParam),
                                                           reinterpret_cast<HTASK>(lParam));
      return 0;
    case AfxSig_vW:
      (this->*AfxMsgFnAs<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case AfxSig_vW2:
      (this->*AfxMsgFnAs<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case AfxSig_vwww:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(static_cast<UINT>(wParam), lLow,
                                                                 lHigh);
      return 0;
    case AfxSig_vwp:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam),
                                                             PointOf(lParam));
      return 0;
    case AfxSig_bwsp:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
          wLow, static_cast<short>(wHigh), PointOf(lParam));
    case AfxSig_bWww:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), static_cast<UINT>(static_cast<short>(lLow)),
          lHigh);
    case AfxSig_iWww:
      return (this->*AfxMsgFnAs<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), static_cast<UINT>(static_cast<short>(lLow)),
          lHigh);
    case AfxSig_wp: {
      // Hit-test codes below zero (HTERROR, HTTRANSPARENT) keep their sign.
      UINT nHit = (this->*AfxMsgFnAs<UINT (CWnd::*)(CPoint)>(pfn))(PointOf(lParam));
      return static_cast<LRESULT>(static_cast<int>(nHit));
    }
    case AfxSig_vbNCCALC:
      (this->*AfxMsgFnAs<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
          static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
      return 0;
    case AfxSig_bb:
      return (this->*AfxMsgFnAs<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
    case AfxSig_vb:
      (this->*AfxMsgFnAs<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
      return 0;
    case AfxSig_vWp:
      (this->*AfxMsgFnAs<void (CWnd::*)(CWnd*, CPoint)>(pfn))(
          FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
      return 0;
    case AfxSig_vM:
      (this->*AfxMsgFnAs<void (CWnd::*)(CMenu*)>(pfn))(
          CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
      return 0;
    case AfxSig_vMwb:
      (this->*AfxMsgFnAs<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
          CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), lLow, static_cast<BOOL>(lHigh));
      return 0;
    case AfxSig_vwwh:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(wLow, wHigh,
                                                                  reinterpret_cast<HMENU>(lParam));
      return 0;
    case AfxSig_lwwM:
      return (this->*AfxMsgFnAs<LRESULT (CWnd::*)(UINT, UINT, CMenu*)>(pfn))(
          wLow, wHigh, CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
    case AfxSig_vMEASURE:
      (this->*AfxMsgFnAs<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
          static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      return TRUE;
    case AfxSig_vDRAW:
      (this->*AfxMsgFnAs<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(
          static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      return TRUE;
    case AfxSig_vwl:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
      return 0;
    case AfxSig_vMINMAX:
      (this->*AfxMsgFnAs<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case AfxSig_vPOS:
      (this->*AfxMsgFnAs<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
      return 0;
    case AfxSig_vbw:
      (this->*AfxMsgFnAs<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam),
                                                           static_cast<UINT>(lParam));
      return 0;
    case AfxSig_vHDROP:
      (this->*AfxMsgFnAs<void (CWnd::*)(HDROP)>(pfn))(reinterpret_cast<HDROP>(wParam));
      return 0;
    case AfxSig_vws:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, LPCTSTR)>(pfn))(static_cast<UINT>(wParam),
                                                              reinterpret_cast<LPCTSTR>(lParam));
      return 0;
    case AfxSig_vhh:
      (this->*AfxMsgFnAs<void (CWnd::*)(HWND, HWND)>(pfn))(reinterpret_cast<HWND>(wParam),
                                                           reinterpret_cast<HWND>(lParam));
      return 0;
    case AfxSig_hDWw: {
      const AFX_CTLCOLOR* pCtl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      HBRUSH hbr = (this->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
          CDC::FromHandle(pCtl->hDC), FromHandle(pCtl->hWnd), pCtl->nCtlType);
      return reinterpret_cast<LRESULT>(hbr);
    }
    case AfxSig_hDw: {
      const AFX_CTLCOLOR* pCtl = reinterpret_cast<const AFX_CTLCOLOR*>(lParam);
      HBRUSH hbr = (this->*AfxMsgFnAs<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(
          CDC::FromHandle(pCtl->hDC), pCtl->nCtlType);
      return reinterpret_cast<LRESULT>(hbr);
    }
    case AfxSig_vwwX:
      // The scroll bar may be any window: the pointer is only ever compared or passed on.
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
          wLow, wHigh, reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
      return 0;
    case AfxSig_vwW:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, CWnd*)>(pfn))(
          static_cast<UINT>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    case AfxSig_vwRECT:
      (this->*AfxMsgFnAs<void (CWnd::*)(UINT, LPRECT)>(pfn))(static_cast<UINT>(wParam),
                                                             reinterpret_cast<LPRECT>(lParam));
      return TRUE;
    case AfxSig_viSTYLE:
      (this->*AfxMsgFnAs<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))(
          static_cast<int>(wParam), reinterpret_cast<LPSTYLESTRUCT>(lParam));
      return 0;
  }
  return 0;
}

// A null control handle means a menu or accelerator command; otherwise a control is notifying its
// parent. TRUE stops the message from reaching default handling.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hWndCtrl == nullptr) {
    if (nID == 0) return FALSE;
    // A menu command or accelerator runs only while its update handler allows it.
    CTestCmdUI state;
    state.m_nID = nID;
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    // A disabled command counts as handled, so it goes no further.
    if (!state.m_bEnabled) return TRUE;
    // The high word is 0 for a menu and 1 for an accelerator; both must find the same command
    // handler.
    nCode = CN_COMMAND;
  } else {
    // While this window is locked out, its controls' notifications are swallowed before either the
    // control or the parent sees them.
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
    // The control has first say, and if it handles the message the parent's map is not searched.
    if (ReflectLastMsg(hWndCtrl)) return TRUE;
    // Tested only after reflection, so a control without an id can still handle its own
    // notifications.
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Follows the same order as OnCommand for controls: lockout, reflection, then this window's own
// map.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  HWND hWndCtrl = pNMHDR->hwndFrom;
  // The id is asked from the sending window, not taken from wParam.
  UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
  int nCode = static_cast<int>(pNMHDR->code);
  if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd) return TRUE;
  if (ReflectLastMsg(hWndCtrl, pResult)) return TRUE;
  AFX_NOTIFY notify{pResult, pNMHDR};
  // The code goes in the low word and WM_NOTIFY in the high word, which separates it from command
  // codes. NM_CLICK (-2) becomes 0x004EFFFE. The handler returns its result through the pResult
  // inside notify.
  return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

// Only a control with a permanent object can answer; for any other the parent keeps the message.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* pWnd = FromHandlePermanent(hWndChild);
  return pWnd != nullptr && pWnd->SendChildNotifyLastMsg(pResult);
}

// Called on the child while the parent's message is being dispatched, so the record holds the
// message that the parent received.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers a parent's message to the control under a number raised by WM_REFLECT_BASE, so the
// control's map can tell it from messages sent to the control itself. FALSE hands the message back
// to the parent.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      // The qualified call skips any OnWndMsg override and goes straight to the map lookup.
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // The id is 0 because the control's own map needs none, and the high word marks the code as
      // reflected. The qualified call keeps the search within this object, past any routing in an
      // override.
      if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
        if (pResult != nullptr) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
      AFX_NOTIFY notify{pResult, pNMHDR};
      return CCmdTarget::OnCmdMsg(0, MAKELONG(static_cast<int>(pNMHDR->code), WM_REFLECT_BASE + WM_NOTIFY),
                                  &notify, nullptr);
    }
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // The window recorded is the control itself, since it now handles its own colours.
    AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
    LRESULT lResult = 0;
    BOOL bResult = CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl),
                                  &lResult);
    // A reflected handler that gives no brush leaves the colours to the parent.
    if (lResult == 0) return FALSE;
    if (pResult != nullptr) *pResult = lResult;
    return bResult;
  }
  return FALSE;
}

// Only messages that the framework must see in every window are listed. The plain handlers have no
// entry here, so without an entry in a derived class their messages go straight to DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_REGISTERED_MESSAGE(CWnd::m_nMsgDragList, OnDragList)
END_MESSAGE_MAP()
