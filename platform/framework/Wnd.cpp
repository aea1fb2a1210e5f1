// CWnd: handle maps, creation and destruction, subclassing, and the thin wrappers of
// the window calls.
#include "framework/Wnd.h"

#include "framework/CmdUI.h"
#include "framework/DC.h"
#include "framework/Font.h"
#include "framework/FrameWnd.h"
#include "framework/HandleMap.h"
#include "framework/Menu.h"
#include "framework/ThreadState.h"
#include "framework/WinApp.h"
#include "framework/WinThread.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry a z-order position in m_hWnd, which SetWindowPos passes on as it is. They
// are in no handle map, and the destructor leaves them alone through IsInsertAfterValue.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The handle is set directly rather than through Attach, so the object does not count as the
// window's permanent one.
CObject* MakeTempWnd(HANDLE h) {
  CWnd* pWnd = new CWnd;
  pWnd->m_hWnd = static_cast<HWND>(h);
  return pWnd;
}

void FreeTempWnd(CObject* pObject) {
  CWnd* pWnd = static_cast<CWnd*>(pObject);
  // The wrapper does not own the window: with the handle still set, the CWnd destructor would
  // destroy it.
  pWnd->m_hWnd = nullptr;
  delete pWnd;
}

// The z-order positions are not windows.
bool IsInsertAfterValue(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

HWND SafeHwnd(const CWnd* pWnd) { return pWnd != nullptr ? pWnd->m_hWnd : nullptr; }

// The window above hWnd: the owner a framework object was given, else its parent or
// owner in the window system's sense.
HWND ParentOrOwner(HWND hWnd) {
  // An owner set with SetOwner wins over the system's relation, and only objects attached on this
  // thread can have one here.
  if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd); pWnd != nullptr && pWnd->m_hWndOwner != nullptr)
    return pWnd->m_hWndOwner;
  return (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd)
                                                           : ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

// The map belongs to the thread state, so a window attached on one thread has no permanent object
// when looked up from another. It is made on the first call with bCreate; other callers must
// expect null.
CHandleMap* AfxMapHWND(BOOL bCreate) {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pmapHWND == nullptr && bCreate)
    pState->m_pmapHWND = new CHandleMap(MakeTempWnd, FreeTempWnd);
  return pState->m_pmapHWND;
}

CWnd::CWnd() : m_hWnd(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr) {}

// Stores the handle without entering it in the map, so FromHandlePermanent does not find this
// object.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_hWndOwner(nullptr), m_nFlags(0), m_pfnSuper(nullptr) {}

// By now the derived part of the object is gone, so messages sent during this destruction reach
// CWnd's own functions only. A class whose handlers must see WM_DESTROY has to destroy its window
// in its own destructor.
CWnd::~CWnd() {
  // An object that goes away takes its window with it.
  if (m_hWnd != nullptr && !IsInsertAfterValue(m_hWnd)) DestroyWindow();
}

// The permanent object is looked up before IsWindow is asked, so it is found even when the handle
// is no longer valid. Otherwise the result is a temporary wrapper, which DeleteTempMap frees: use
// it at once and do not store it.
CWnd* CWnd::FromHandle(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  CHandleMap* pMap = AfxMapHWND(TRUE);
  if (CObject* pObject = pMap->LookupPermanent(hWnd)) return static_cast<CWnd*>(pObject);
  if (!::IsWindow(hWnd)) return nullptr;
  return static_cast<CWnd*>(pMap->FromHandle(hWnd));
}

// Creates neither a map nor a wrapper, so null simply means that no object is attached to the
// window on this thread.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  CHandleMap* pMap = AfxMapHWND();
  if (pMap == nullptr || hWnd == nullptr) return nullptr;
  return static_cast<CWnd*>(pMap->LookupPermanent(hWnd));
}

void CWnd::DeleteTempMap() {
  if (CHandleMap* pMap = AfxMapHWND()) pMap->DeleteTemp();
}

// Keeps the pairing one to one: it fails if this object already has a window or the window already
// has a permanent object.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == nullptr || m_hWnd != nullptr || !::IsWindow(hWndNew)) return FALSE;
  CHandleMap* pMap = AfxMapHWND(TRUE);
  if (pMap->LookupPermanent(hWndNew) != nullptr) return FALSE;
  m_hWnd = hWndNew;
  pMap->SetPermanent(hWndNew, this);
  return TRUE;
}

// The window itself lives on and the caller gets its handle. The map entry is removed only if it
// names this object, so a wrapper that merely borrows the handle cannot unhook the real one.
HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) {
    if (CHandleMap* pMap = AfxMapHWND(); pMap != nullptr && pMap->LookupPermanent(hWnd) == this)
      pMap->RemoveHandle(hWnd);
    m_hWnd = nullptr;
  }
  return hWnd;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // WS_CHILD is added whatever the caller passes, because the menu argument is read as the
  // control's id only for a child. The corners become a size: 10, 20, 110, 70 gives a window of
  // 100 by 50 at 10, 20.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, SafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

// Unlike Create, this adds no WS_CHILD. For a window that is not a child the system takes nID as a
// menu handle, so it must be 0 there.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                    DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, SafeHwnd(pParentWnd),
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                    DWORD dwStyle, int x, int y, int nWidth, int nHeight, HWND hWndParent,
                    HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd != nullptr) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = static_cast<LONG>(dwStyle);
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  // An override may change any field of cs, and the call below uses the changed values. On refusal
  // PostNcDestroy runs, so an object that deletes itself there is gone when FALSE is returned.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Set up before the call because the window gets its first messages, WM_NCCREATE and WM_CREATE
  // among them, before CreateWindowExA returns.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // A window that failed before it was hooked never saw its object: clean up as its
  // destruction would have.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Only the local is tested, as PostNcDestroy may have deleted the object.
  return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
  HWND hWnd = m_hWnd;
  if (hWnd == nullptr) return FALSE;
  CHandleMap* pMap = AfxMapHWND();
  // Decided before the call, because afterwards the members may no longer be readable. The map
  // pointer and the handle are locals for the same reason.
  bool bAttached = pMap != nullptr && pMap->LookupPermanent(hWnd) == this;
  BOOL bResult = ::DestroyWindow(hWnd);
  // An attached object was detached by its WM_NCDESTROY and may be deleted by now. It
  // is still mapped only when its window never ran AfxWndProc.
  if (bAttached) {
    if (pMap->LookupPermanent(hWnd) == this) Detach();
  } else {
    // An object outside the map is not reached by the window's messages, so its stale handle is
    // cleared here.
    m_hWnd = nullptr;
  }
  return bResult;
}

// Attaches first, so that the framework procedure finds this object from the first message after
// the switch. FALSE means that nothing was changed.
BOOL CWnd::SubclassWindow(HWND hWnd) {
  if (!Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  WNDPROC oldWndProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(AfxGetAfxWndProc())));
  // The old procedure is kept for messages the object does not handle. The framework's own
  // procedure is never stored, since passing a message on to it would lead straight back here, and
  // a slot already filled keeps its value.
  if (oldWndProc != AfxGetAfxWndProc() && *lplpfn == nullptr) *lplpfn = oldWndProc;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  HWND hWndControl = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
  return hWndControl != nullptr && SubclassWindow(hWndControl);
}

// Puts back the procedure saved by SubclassWindow, so that slot must be filled. It is then
// emptied, because a later SubclassWindow stores only into an empty one. The window survives and
// its handle is returned.
HWND CWnd::UnsubclassWindow() {
  if (m_hWnd == nullptr) return nullptr;
  WNDPROC* lplpfn = GetSuperWndProcAddr();
  ::SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
  *lplpfn = nullptr;
  return Detach();
}

// Gives the address rather than the value, since subclassing both reads and writes the slot.
WNDPROC* CWnd::GetSuperWndProcAddr() { return &m_pfnSuper; }

// ---- Messages ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
  SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    BOOL bDeep, BOOL bOnlyPerm) {
  // Visits the children in z-order. The next sibling is asked for from the child after it had the
  // message, so a handler must not destroy its window.
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
       hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      // Framework windows get the message straight from their object.
      if (CWnd* pWnd = FromHandlePermanent(hWndChild))
        AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
    } else {
      ::SendMessageA(hWndChild, message, wParam, lParam);
    }
    // Goes down through children without an object too, so framework windows nested in plain ones
    // are still reached.
    if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
      SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
  }
}

// ---- Style ----

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)); }

DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE));
}

// Bits are removed before others are added, so a bit in both masks ends up set: 0x5 with 0x4
// removed and 0x2 added gives 0x3. FALSE means an invalid window or a style that was already
// right, and then no repositioning happens either.
static BOOL ModifyStyleOf(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  if (!::IsWindow(hWnd)) return FALSE;
  DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWnd, nIndex));
  DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
  if (dwStyle == dwNewStyle) return FALSE;
  ::SetWindowLongPtrA(hWnd, nIndex, static_cast<LONG>(dwNewStyle));
  // The caller's flags, such as SWP_FRAMECHANGED, are what make a changed frame take effect; size,
  // place and order stay as they are.
  if (nFlags != 0)
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

CWnd* CWnd::GetOwner() const {
  return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent();
}

// Only the handle is kept, not the object. Owners must not form a circle, because
// GetTopLevelParent follows them until there is none.
void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = SafeHwnd(pOwnerWnd); }

// ---- Text and fonts ----

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
  return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount);
}

// The reported length may exceed the real one, so the string is cut to what was copied. For a text
// of 5 characters the buffer is set to 5 and the call is given 6, which counts the terminating
// zero.
void CWnd::GetWindowText(CString& rString) const {
  int nLen = ::GetWindowTextLengthA(m_hWnd);
  int nGot = ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
  rString.ReleaseBuffer(nGot);
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

// A null font makes the control draw in the system font.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont != nullptr ? pFont->m_hObject : nullptr),
              bRedraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(
      reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// ---- Size and position ----

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
               lpRect->bottom - lpRect->top, bRepaint);
}

// A null pWndInsertAfter gives a null handle, which equals HWND_TOP: pass SWP_NOZORDER to keep the
// order.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, SafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

// A RECT is laid out as two points, so both corners are converted in one call.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
  ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
  ::MapWindowPoints(m_hWnd, SafeHwnd(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const {
  return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) {
  return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

// Centres over the given window, else over the parent or owner, and then pushes the result back
// inside the allowed area. A child is placed in its parent's client coordinates, other windows in
// screen coordinates, so all rectangles are brought into that one system first.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  DWORD dwStyle = GetStyle();
  HWND hWndCenter = SafeHwnd(pAlternateOwner);
  if (pAlternateOwner == nullptr) {
    hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (hWndCenter != nullptr) {
      // The owner may name another window to centre over.
      HWND hWndTemp = reinterpret_cast<HWND>(::SendMessageA(hWndCenter, WM_QUERYCENTERWND, 0, 0));
      if (hWndTemp != nullptr) hWndCenter = hWndTemp;
    }
  }
  CRect rcWnd;
  GetWindowRect(&rcWnd);
  CRect rcArea;
  CRect rcCenter;
  if (!(dwStyle & WS_CHILD)) {
    // Invisible and minimized owners are no place to centre over: use the work area.
    if (hWndCenter != nullptr) {
      DWORD dwCenterStyle = static_cast<DWORD>(::GetWindowLongPtrA(hWndCenter, GWL_STYLE));
      if (!(dwCenterStyle & WS_VISIBLE) || (dwCenterStyle & WS_MINIMIZE)) hWndCenter = nullptr;
    }
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    if (hWndCenter == nullptr)
      rcCenter = rcArea;
    else
      ::GetWindowRect(hWndCenter, &rcCenter);
  } else {
    // SetWindowPos takes a child's position relative to its parent, so the centre rectangle is
    // mapped there even if it belongs to another window.
    HWND hWndParent = ::GetParent(m_hWnd);
    ::GetClientRect(hWndParent, &rcArea);
    if (hWndCenter == nullptr) hWndCenter = hWndParent;
    ::GetClientRect(hWndCenter, &rcCenter);
    ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
  }
  // For a centre area from 100 to 500 and a window 200 wide, this gives 300 - 100 = 200.
  int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcWnd.Width() / 2;
  int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcWnd.Height() / 2;
  // Keep the window inside the area.
  if (xLeft + rcWnd.Width() > rcArea.right) xLeft = rcArea.right - rcWnd.Width();
  // Left and top are checked last, so a window larger than the area keeps its upper left corner in
  // view: 1000 wide in an area from 0 to 800 first gives -200, then 0.
  if (xLeft < rcArea.left) xLeft = rcArea.left;
  if (yTop + rcWnd.Height() > rcArea.bottom) yTop = rcArea.bottom - rcWnd.Height();
  if (yTop < rcArea.top) yTop = rcArea.top;
  SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Grows a client rectangle in place to the window rectangle around it. A menu is not counted, and
// adjustBorder leaves out the sunken client edge.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD dwExStyle = GetExStyle();
  if (nAdjustType == adjustBorder) dwExStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

// ---- Showing and painting ----

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }

void CWnd::ShowOwnedPopups(BOOL bShow) { ::ShowOwnedPopups(m_hWnd, bShow); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags) {
  return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

void CWnd::SetRedraw(BOOL bRedraw) { SendMessage(WM_SETREDRAW, bRedraw, 0); }

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
  return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

// A DC taken here or with GetWindowDC has to be given back through ReleaseDC on the same window.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* pDC) {
  return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

// ---- Timers ----

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
  return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

// ---- Input state ----

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

// The result is the window that had the focus before. It may be null or a temporary wrapper, as
// with the other calls here that go through FromHandle.
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

CWnd* CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }

BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

// Switches only the extended style bit, with no flags, so nothing is repositioned or redrawn.
void CWnd::DragAcceptFiles(BOOL bAccept) {
  ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

// ---- Relations ----

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
  return FromHandle(::SetParent(m_hWnd, SafeHwnd(pWndNewParent)));
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }

CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetNextWindow(m_hWnd, nFlag)); }

CWnd* CWnd::GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }

BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, SafeHwnd(pWnd)); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

// Returns the previous id.
int CWnd::SetDlgCtrlID(int nID) {
  return static_cast<int>(::SetWindowLongPtrA(m_hWnd, GWL_ID, nID));
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
  return GetDescendantWindow(m_hWnd, nID, bOnlyPerm);
}

// Searches depth first: a direct child with the id, but after its own descendants, then the
// subtrees of all children in z-order. With bOnlyPerm a match without a permanent object is passed
// over and the search goes on.
CWnd* CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
  if (HWND hWndChild = ::GetDlgItem(hWnd, nID)) {
    // A grandchild with the same id as its parent comes first.
    if (::GetTopWindow(hWndChild) != nullptr) {
      if (CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm)) return pWnd;
    }
    if (!bOnlyPerm) return FromHandle(hWndChild);
    if (CWnd* pWnd = FromHandlePermanent(hWndChild)) return pWnd;
  }
  for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr;
       hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    if (CWnd* pWnd = GetDescendantWindow(hWndChild, nID, bOnlyPerm)) return pWnd;
  }
  return nullptr;
}

BOOL CWnd::IsFrameWnd() const { return FALSE; }

// Starts at the parent, so a frame never finds itself. The cast relies on IsFrameWnd being TRUE
// only for classes derived from CFrameWnd.
CFrameWnd* CWnd::GetParentFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent())
    if (pParent->IsFrameWnd()) return static_cast<CFrameWnd*>(pParent);
  return nullptr;
}

// Unlike GetParentFrame this counts the window itself, and it goes on outwards to the last frame,
// so a frame nested in another yields the outer one.
CFrameWnd* CWnd::GetTopLevelFrame() const {
  if (m_hWnd == nullptr) return nullptr;
  CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                   : GetParentFrame();
  if (pFrame != nullptr) {
    while (CFrameWnd* pOuter = pFrame->GetParentFrame()) pFrame = pOuter;
  }
  return pFrame;
}

// Climbs through parents and owners alike, including those set with SetOwner, so a dialog leads to
// the window that owns it.
CWnd* CWnd::GetTopLevelParent() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndTop = m_hWnd;
  while (HWND hWndUp = ParentOrOwner(hWndTop)) hWndTop = hWndUp;
  return FromHandle(hWndTop);
}

// Follows the system's owner links only. A child window has none and gets itself back.
CWnd* CWnd::GetTopLevelOwner() const {
  if (m_hWnd == nullptr) return nullptr;
  HWND hWndOwner = m_hWnd;
  while (HWND hWndUp = ::GetWindow(hWndOwner, GW_OWNER)) hWndOwner = hWndUp;
  return FromHandle(hWndOwner);
}

BOOL CWnd::IsTopParentActive() const {
  CWnd* pTop = GetTopLevelParent();
  if (pTop == nullptr) return FALSE;
  HWND hWndForeground = ::GetForegroundWindow();
  // Compares with the last active popup, so the top window still counts as active while a dialog
  // it owns is in front.
  return hWndForeground != nullptr && hWndForeground == ::GetLastActivePopup(pTop->m_hWnd);
}

void CWnd::ActivateTopParent() {
  HWND hWndActive = ::GetForegroundWindow();
  // Nothing is done when the foreground window is this one or contains it, so the activation is
  // not disturbed.
  if (hWndActive == nullptr || !(hWndActive == m_hWnd || ::IsChild(hWndActive, m_hWnd))) {
    if (CWnd* pTop = GetTopLevelParent()) pTop->SetForegroundWindow();
  }
}

CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
  return FromHandle(::FindWindowA(lpszClassName, lpszWindowName));
}

CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }

// ---- Menus ----

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) {
  return ::SetMenu(m_hWnd, pMenu != nullptr ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// ---- Icons ----

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  // Returns the icon that was replaced; nothing here destroys it.
  return reinterpret_cast<HICON>(
      SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
  return reinterpret_cast<HICON>(
      ::SendMessageA(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// ---- Control bars and command updates ----

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
  HWND hWndParent = ::GetParent(hWnd);
  // A layout without hDWP is a query or a batch that has failed, and in both cases nothing may
  // move.
  if (hWndParent == nullptr || (lpLayout != nullptr && lpLayout->hDWP == nullptr)) return;
  CRect rectOld;
  ::GetWindowRect(hWnd, &rectOld);
  ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
  // A window already in place is left out of the batch.
  if (::EqualRect(&rectOld, lpRect)) return;
  int cx = lpRect->right - lpRect->left;
  int cy = lpRect->bottom - lpRect->top;
  // DeferWindowPos may return a different handle, so the new one has to replace the old; null
  // after a failure stops the later moves through the check above.
  if (lpLayout != nullptr)
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx,
                                      cy, SWP_NOACTIVATE | SWP_NOZORDER);
  else
    ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy,
                   SWP_NOACTIVATE | SWP_NOZORDER);
}

// Lays out the bars around the client area by sending each one WM_SIZEPARENT with a shared record.
// The bars are asked in z-order, so that order decides who takes the outer strip. With reposQuery
// the sizes are worked out but no window moves.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags,
                          LPRECT lpRectParam, LPCRECT lpRectClient, BOOL bStretch) {
  AFX_SIZEPARENTPARAMS layout{};
  layout.bStretch = bStretch;
  if (lpRectClient != nullptr)
    layout.rect = *lpRectClient;
  else
    ::GetClientRect(m_hWnd, &layout.rect);
  // The 8 is only a starting capacity, which the system enlarges when more windows are added.
  layout.hDWP = nFlags != reposQuery ? ::BeginDeferWindowPos(8) : nullptr;

  // Each bar takes its strip from what is left; the left-over pane gets the rest.
  HWND hWndLeftOver = nullptr;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
       hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    UINT nIDC = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    // Tested before the range, so the left-over pane is never laid out as a bar even if its id
    // lies within it.
    if (nIDC == nIDLeftOver)
      hWndLeftOver = hWndChild;
    else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hWndChild) != nullptr)
      ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }

  if (nFlags == reposQuery) {
    if (lpRectParam != nullptr) {
      // When stretching, the caller gets the space left between the bars, otherwise the total size
      // the bars need, placed at 0, 0.
      if (bStretch)
        *lpRectParam = layout.rect;
      else
        ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
    }
    return;
  }
  if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
    // Here lpRectParam holds margins, not a rectangle: 2, 2, 2, 2 turns 0, 0, 400, 300 into 2, 2,
    // 398, 298.
    if (nFlags == reposExtra && lpRectParam != nullptr) {
      layout.rect.left += lpRectParam->left;
      layout.rect.top += lpRectParam->top;
      layout.rect.right -= lpRectParam->right;
      layout.rect.bottom -= lpRectParam->bottom;
    }
    // The pane may enlarge the rectangle by its own border, so that its client area fills the
    // space.
    if (CWnd* pLeftOver = FromHandle(hWndLeftOver)) pLeftOver->CalcWindowRect(&layout.rect);
    AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
  }
  // Applies the collected moves together. The handle is null if the batch could not be started or
  // a step failed.
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// Lets each child control be enabled, checked or relabelled by its update handler. This window's
// own message map is asked first; only if it has no handler does the update go to pTarget, with
// bDisableIfNoHndler deciding about controls nobody answers for.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Button styles that keep their own state and are never disabled for want of a handler.
  const UINT kAutoCheckBox = 0x3, kAuto3State = 0x6, kGroupBox = 0x7, kAutoRadio = 0x9;
  CCmdUI state;
  // A single wrapper is lent to each child in turn, without entries in the handle map.
  CWnd wndTemp;
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
       hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
    wndTemp.m_hWnd = hWndChild;
    state.m_nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
    state.m_pOther = &wndTemp;
    // The qualified call bypasses any override, so the command is not routed further at this
    // point.
    if (CCmdTarget::OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr))
      continue;
    BOOL bDisableTemp = bDisableIfNoHndler;
    if (bDisableTemp) {
      // Only buttons are disabled for want of a handler; edit fields, lists and labels stay as
      // they are.
      if ((wndTemp.SendMessage(WM_GETDLGCODE) & DLGC_BUTTON) == 0) {
        bDisableTemp = FALSE;
      } else {
        // The low four bits hold the button type: 0x50010003 gives 3, an automatic check box,
        // which stays enabled.
        UINT nStyle = wndTemp.GetStyle() & 0x0F;
        if (nStyle == kAutoCheckBox || nStyle == kAuto3State || nStyle == kGroupBox ||
            nStyle == kAutoRadio)
          bDisableTemp = FALSE;
      }
    }
    state.DoUpdate(pTarget, bDisableTemp);
  }
  // Without this the wrapper's destructor would destroy the last child.
  wndTemp.m_hWnd = nullptr;
}

// The value -1 means that no tool lies under the point.
int CWnd::OnToolHitTest(CPoint, void*) const { return -1; }

// ---- Overridables ----

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // A window without a class name gets the framework's general one, registered on demand. If that
  // fails, CreateEx gives up before any window exists.
  if (cs.lpszClass == nullptr) {
    if (!AfxDeferRegisterClass(AFX_WND_REG)) return FALSE;
    cs.lpszClass = _afxWnd;
  }
  return TRUE;
}

// SubclassWindow calls this when the object is attached but the window still has its old
// procedure.
void CWnd::PreSubclassWindow() {}

// The last call for a window, and also made when CreateEx fails, so an override may delete the
// object here. Callers must not touch the object afterwards.
void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the target window first and then to each window above it, up to and
// including hWndStop. With a null hWndStop, or one not on the path, the walk goes on until there
// is no parent.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    // Tested after the offer, so that the stop window still has its turn.
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

// The fallback serves calls made before the application object exists or has its module handle.
HINSTANCE AfxGetInstanceHandle() {
  if (CWinApp* pApp = AfxGetApp(); pApp != nullptr && pApp->m_hInstance != nullptr)
    return pApp->m_hInstance;
  return ::GetModuleHandleA(nullptr);
}

// The answer depends on the calling thread: a thread without a framework object gets null.
CWnd* AfxGetMainWnd() {
  CWinThread* pThread = AfxGetThread();
  return pThread != nullptr ? pThread->GetMainWnd() : nullptr;
}
