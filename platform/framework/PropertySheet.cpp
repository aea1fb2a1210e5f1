/*
 * Runs a property sheet, modal or modeless, around the system's PropertySheet call. Pages collect
 * in m_pages; just before the sheet opens, their records are copied into one array that m_psh
 * points to, and a creation hook attaches the sheet's window to this object. While there is no
 * window, calls change m_psh and the page list for the next run; once there is one, they mostly
 * become PSM_ messages to it. OnCommand notes the OK or Cancel button, which DoModal returns.
 */
#include "framework/PropertySheet.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() : m_pParentWnd(nullptr), m_bModeless(FALSE), m_nModalResult(IDCANCEL) {
  std::memset(&m_psh, 0, sizeof m_psh);
  m_psh.dwSize = sizeof m_psh;
  m_psh.dwFlags = PSH_PROPSHEETPAGE;
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
  Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet() {
  Construct(pszCaption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
  CString caption;
  caption.LoadString(nIDCaption);
  Construct(caption, pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
  m_strCaption = pszCaption;
  // m_psh only points at the text, so the string has to live in the member.
  m_psh.pszCaption = m_strCaption;
  m_pParentWnd = pParentWnd;
  m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::BuildPropPageArray() {
  // PSH_PROPSHEETPAGE needs the records contiguous, so each page's m_psp is copied. Later changes
  // to a page's m_psp do not reach this array.
  m_records.clear();
  for (int i = 0; i < m_pages.GetSize(); ++i) m_records.push_back(GetPage(i)->m_psp);
  m_psh.dwFlags |= PSH_PROPSHEETPAGE;
  m_psh.nPages = static_cast<UINT>(m_records.size());
  // Valid until m_records next changes, so it is set after the last push_back.
  m_psh.ppsp = m_records.data();
  m_psh.pszCaption = m_strCaption;
}

// Tries the given parent, then the last active popup of the main window, then the active window. A
// child cannot own a popup, so the final loop climbs until it reaches a window without WS_CHILD,
// or null.
HWND CPropertySheet::FindOwner() const {
  HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (hWnd == nullptr) {
    CWnd* pMainWnd = AfxGetMainWnd();
    hWnd = pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr ? ::GetLastActivePopup(pMainWnd->m_hWnd)
                                                              : ::GetActiveWindow();
  }
  while (hWnd != nullptr && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return hWnd;
}

int CPropertySheet::DoModal() {
  BuildPropPageArray();
  // Cleared because the same object may have been shown modeless by Create before.
  m_psh.dwFlags &= ~PSH_MODELESS;
  m_psh.hwndParent = FindOwner();
  m_bModeless = FALSE;
  m_nModalResult = IDCANCEL;
  AfxHookWindowCreate(this);
  INT_PTR nResult = ::PropertySheetA(&m_psh);
  // Removed whether or not a window was made, so that a failed start cannot attach this object to
  // some later window.
  AfxUnhookWindowCreate();
  // The system's result serves only to detect failure; the answer itself is the button kept in
  // m_nModalResult, which starts as IDCANCEL.
  return nResult < 0 ? -1 : m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd) {
  // A null argument keeps the parent given at construction.
  if (pParentWnd != nullptr) m_pParentWnd = pParentWnd;
  BuildPropPageArray();
  m_psh.dwFlags |= PSH_MODELESS;
  m_psh.hwndParent = FindOwner();
  m_bModeless = TRUE;
  AfxHookWindowCreate(this);
  INT_PTR nResult = ::PropertySheetA(&m_psh);
  AfxUnhookWindowCreate();
  // A modeless call returns the window handle on success; both 0 and -1 count as failure.
  return nResult != 0 && nResult != -1;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT nID = LOWORD(wParam);
  if (HIWORD(wParam) != BN_CLICKED || (nID != IDOK && nID != IDCANCEL)) return FALSE;
  // The button that closes the sheet is DoModal's answer.
  m_nModalResult = static_cast<int>(nID);
  // For a modal sheet the command goes on to the default handling, which ends the sheet.
  if (!m_bModeless) return FALSE;
  // The sheet must process the button first, since a page may refuse it. A null current page
  // afterwards means the sheet has finished and its window can go; otherwise it stays open. m_hWnd
  // is tested again because the default handling may have destroyed the window.
  Default();
  if (m_hWnd != nullptr && ::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) DestroyWindow();
  return TRUE;
}

void CPropertySheet::EndDialog(int nEndID) {
  m_nModalResult = nEndID;
  if (m_hWnd == nullptr) return;
  if (m_bModeless) DestroyWindow();
  else ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

BOOL CPropertySheet::PressButton(int nButton) {
  // Posted, not sent: TRUE means the request was queued, not that the button has acted yet.
  return m_hWnd != nullptr && ::PostMessageA(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

void CPropertySheet::AddPage(CPropertyPage* pPage) {
  if (pPage == nullptr) return;
  m_pages.Add(pPage);
  if (m_hWnd == nullptr) return;
  // An accepted page handle belongs to the sheet; only a refused one is destroyed here.
  HPROPSHEETPAGE hPage = ::CreatePropertySheetPageA(&pPage->m_psp);
  if (!::SendMessageA(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage))) ::DestroyPropertySheetPage(hPage);
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
  int nPage = GetPageIndex(pPage);
  if (nPage >= 0) RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return;
  // The window is told first, while nPage still means the same page in both lists.
  if (m_hWnd != nullptr) ::SendMessageA(m_hWnd, PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
  m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
  if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
  return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i) == pPage) return i;
  return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  // Before the window exists, the page the sheet will start on stands in for the active one.
  if (m_hWnd == nullptr) return GetPage(static_cast<int>(m_psh.nStartPage));
  HWND hPage = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
  // Gives NULL when the window has no permanent object or that object is not a CPropertyPage.
  return DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(hPage));
}

int CPropertySheet::GetActiveIndex() const {
  if (m_hWnd == nullptr) return static_cast<int>(m_psh.nStartPage);
  return GetPageIndex(GetActivePage());
}

BOOL CPropertySheet::SetActivePage(int nPage) {
  if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
  if (m_hWnd != nullptr) return ::SendMessageA(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0) != 0;
  // Without a window this only chooses the page shown first at the next run.
  m_psh.nStartPage = static_cast<UINT>(nPage);
  return TRUE;
}

// A page not in the sheet gives index -1, which the range check turns into FALSE.
BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
  if (m_hWnd != nullptr) {
    ::SendMessageA(m_hWnd, PSM_SETTITLEA, nStyle, reinterpret_cast<LPARAM>(lpszText));
    return;
  }
  m_strCaption = lpszText;
  m_psh.pszCaption = m_strCaption;
  // Only the PSH_PROPTITLE bit is taken from nStyle; the other flags of m_psh are kept.
  m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
}

CWnd* CPropertySheet::GetTabControl() const {
  if (m_hWnd == nullptr) return nullptr;
  return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0)));
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // A modal sheet handles dialog keys in its own message loop; a modeless one depends on the
  // program's loop calling this.
  if (!m_bModeless || m_hWnd == nullptr) return FALSE;
  bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  // Nonzero means the sheet has already processed the message, so the caller must not dispatch it
  // again.
  return bInput && ::SendMessageA(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg));
}
