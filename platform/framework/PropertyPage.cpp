/*
 * Connects a dialog object to a page that the property sheet creates by itself. Construct fills
 * m_psp with the template, a callback and the object's address; when the sheet makes the page, the
 * callback hooks window creation so the new window attaches to the object, and PreInitDialog
 * removes the hook. From then on the sheet talks to the page through WM_NOTIFY, which OnNotify
 * turns into overridable calls whose answers it translates into the results the sheet expects.
 */
#include "framework/PropertyPage.h"

#include <cstring>

#include "framework/ModuleChain.h"

namespace {

// The sheet is about to make the page's window: it attaches to the page object.
UINT CALLBACK PageCallback(HWND, UINT message, PROPSHEETPAGEA* pPage) {
  if (message == PSPCB_CREATE) {
    // lParam holds the page's address, put there by Construct. The hook must be in place before
    // the window exists.
    AfxHookWindowCreate(reinterpret_cast<CPropertyPage*>(pPage->lParam));
    return TRUE;
  }
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE) {
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = sizeof m_psp;
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage() {
  Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage() {
  Construct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption) {
  Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
  // A template given by name is kept as a pointer in m_psp, so the string must stay valid until
  // the sheet has made the page.
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  // Starts from a blank record again, so changes to m_psp must be made after Construct.
  std::memset(&m_psp, 0, sizeof m_psp);
  m_psp.dwSize = sizeof m_psp;
  m_psp.dwFlags = PSP_USECALLBACK;
  m_psp.hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  m_psp.pszTemplate = lpszTemplateName;
  m_psp.pfnDlgProc = AfxDlgProc;
  m_psp.lParam = reinterpret_cast<LPARAM>(this);
  m_psp.pfnCallback = PageCallback;
  // m_psp.pszTitle points into m_strCaption, which is why the caption is a member. With no
  // identifier, or a failed load, the flag stays off and the template's own title is used.
  if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
  }
  m_bFirstSetActive = TRUE;
}

void CPropertyPage::PreInitDialog() {
  // The window is attached; later windows of this thread are not the page's.
  AfxUnhookWindowCreate();
}

void CPropertyPage::SetModified(BOOL bChanged) {
  // Before the page has a window there is no sheet to tell, and the call does nothing.
  if (m_hWnd == nullptr) return;
  ::SendMessageA(::GetParent(m_hWnd), bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose() {
  if (m_hWnd != nullptr) ::SendMessageA(::GetParent(m_hWnd), PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam) {
  return m_hWnd != nullptr ? ::SendMessageA(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnSetActive() {
  // Only the first call after Construct skips the transfer; each later activation refreshes the
  // controls from the members.
  if (m_bFirstSetActive) m_bFirstSetActive = FALSE;
  else UpdateData(FALSE);
  return TRUE;
}

// Validation failure gives FALSE, which OnNotify reports as a nonzero result, keeping the page
// active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

BOOL CPropertyPage::OnQueryCancel() { return TRUE; }

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Handlers of the dialog itself come first; what they take does not reach the switch.
  if (CDialog::OnNotify(wParam, lParam, pResult)) return TRUE;
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  // Only the sheet's own notifications.
  if (pNMHDR->hwndFrom != ::GetParent(m_hWnd)) return FALSE;
  switch (pNMHDR->code) {
    // Zero accepts the activation and -1 refuses it, so the BOOL cannot be passed on directly.
    case PSN_SETACTIVE:
      *pResult = OnSetActive() ? 0 : -1;
      return TRUE;
    case PSN_KILLACTIVE:
      *pResult = !OnKillActive();
      return TRUE;
    case PSN_APPLY:
      *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
      return TRUE;
    case PSN_RESET:
      OnReset();
      return TRUE;
    // The sense is reversed: a nonzero result prevents the cancel, so TRUE from OnQueryCancel
    // becomes 0.
    case PSN_QUERYCANCEL:
      *pResult = !OnQueryCancel();
      return TRUE;
    case PSN_HELP:
      SendMessage(WM_COMMAND, ID_HELP);
      return TRUE;
  }
  return FALSE;
}
