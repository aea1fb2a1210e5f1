#include "framework/CmdUI.h"

#include "framework/CmdTarget.h"
#include "framework/Menu.h"
#include "framework/String.h"
#include "framework/Wnd.h"

CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pParentMenu(nullptr),
      m_pOther(nullptr),
      m_nIndexMax(0),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu != nullptr) {
    // A popup's own state is never changed through its first item.
    if (m_pSubMenu != nullptr) return;
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != nullptr) {
    // Focus leaves a control before it is disabled, as in a dialog.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      if (CWnd* pParent = m_pOther->GetParent()) pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != nullptr) {
    // Only buttons and controls acting as buttons take a check.
    if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
      m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
  }
}

namespace {

// One bitmap for every radio-checked menu item of the process: a dot, black on white,
// the size of a check mark. It lives as long as the process.
HBITMAP MenuDotBitmap() {
  static HBITMAP hbm = [] {
    int cx = ::GetSystemMetrics(SM_CXMENUCHECK), cy = ::GetSystemMetrics(SM_CYMENUCHECK);
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bits = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ oldBitmap = ::SelectObject(hdc, bits);
    ::PatBlt(hdc, 0, 0, cx, cy, WHITENESS);
    HGDIOBJ oldPen = ::SelectObject(hdc, ::GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = ::SelectObject(hdc, ::GetStockObject(BLACK_BRUSH));
    int dx = cx / 2 - 3, dy = cy / 2 - 3;
    ::Ellipse(hdc, dx, dy, cx - dx, cy - dy);
    ::SelectObject(hdc, oldBrush);
    ::SelectObject(hdc, oldPen);
    ::SelectObject(hdc, oldBitmap);
    ::DeleteDC(hdc);
    return bits;
  }();
  return hbm;
}

}  // namespace

void CCmdUI::SetRadio(BOOL bOn) {
  SetCheck(bOn ? 1 : 0);
  // A radio item shows the dot instead of the check mark.
  if (m_pMenu != nullptr && m_pSubMenu == nullptr)
    ::SetMenuItemBitmaps(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION, nullptr, MenuDotBitmap());
}

void CCmdUI::SetText(LPCTSTR lpszText) {
  if (m_pMenu != nullptr) {
    if (m_pSubMenu != nullptr) return;
    // The item keeps its state; only its text changes.
    UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    // Strips the type bits and the high byte, which for a popup holds its item count, leaving
    // flags such as checked and grayed to pass back to ModifyMenu.
    nState &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | 0xFF00);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
  } else if (m_pOther != nullptr) {
    CString strOld;
    m_pOther->GetWindowText(strOld);
    // Unchanged text is not set again, which spares a repaint on repeated updates; null counts as
    // empty.
    if (strOld != (lpszText != nullptr ? lpszText : "")) m_pOther->SetWindowText(lpszText);
  }
}

void CCmdUI::ContinueRouting() { m_bContinueRouting = TRUE; }

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  // Items without a usable command id, such as separators, count as done.
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  // Reached also when an update handler ran but set only a check or text. A command with a handler
  // but no update handler gets FALSE from the first call, is found by this query, and is enabled.
  if (bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
