/*
 * Runs modeless and modal dialogs on top of the Win32 dialog manager. Both kinds are created
 * through CreateDlgIndirect, which ties the object to its window; DoModal adds a disabled owner, a
 * message loop and the teardown. WF_CONTINUEMODAL and WF_MODALLOOP in m_nFlags carry the state
 * between them: EndDialog stores m_nModalResult and clears the first flag, the loop notices, and
 * DoModal destroys the window and returns the result. UpdateData wraps DoDataExchange in both
 * directions, for OnInitDialog to fill the controls and for OnOK to read them.
 */
#include "framework/Dialog.h"

#include "framework/Exception.h"
#include "framework/Font.h"
#include "framework/FrameworkIds.h"
#include "framework/ModuleChain.h"
#include "framework/ThreadState.h"
#include "framework/UserException.h"
#include "framework/WinThread.h"

namespace {

// Null when any step fails. Nothing has to be freed: a locked resource stays valid as long as its
// module is loaded.
const DLGTEMPLATE* LoadTemplate(HINSTANCE hInst, LPCTSTR lpszTemplateName) {
  HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, RT_DIALOG);
  HGLOBAL hTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
  return hTemplate != nullptr ? static_cast<const DLGTEMPLATE*>(::LockResource(hTemplate)) : nullptr;
}

// One message through the thread's loop, or through the window tree when the thread
// has no framework object; FALSE on WM_QUIT.
BOOL PumpOne(MSG* pMsg) {
  // PumpMessage keeps its message in m_msgCur; the copy lets the modal loop look at it afterwards,
  // including the exit code of a WM_QUIT.
  if (CWinThread* pThread = AfxGetThread()) {
    BOOL bResult = pThread->PumpMessage();
    *pMsg = pThread->m_msgCur;
    return bResult;
  }
  if (!::GetMessageA(pMsg, nullptr, 0, 0)) return FALSE;
  // WM_KICKIDLE is only an idle signal, so it is neither translated nor dispatched here.
  if (pMsg->message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, pMsg)) {
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
  }
  return TRUE;
}

// Tells whether a message should start a new round of idle work. Without a thread object WM_PAINT
// does not count, or idle work that repaints something would keep setting itself off again.
BOOL IsIdleMessage(MSG* pMsg) {
  if (CWinThread* pThread = AfxGetThread()) return pThread->IsIdleMessage(pMsg);
  return pMsg->message != WM_PAINT;
}

}  // namespace

// The runtime class made here is what lets AfxDlgProc check that a window's object really is a
// CDialog.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
  ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, HandleSetFont)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_nModalResult(-1),
      m_lpszTemplateName(nullptr),
      m_nIDHelp(0),
      m_lpDialogTemplate(nullptr),
      m_pParentWnd(nullptr) {}

// Keeps the pointer, not a copy, so a template named by a string must stay valid until DoModal has
// used it. A numeric name doubles as the help id: MAKEINTRESOURCE(130) gives m_nIDHelp 130, while
// a string leaves it 0.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = lpszTemplateName;
  m_pParentWnd = pParentWnd;
  if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_nIDHelp = nIDTemplate;
  m_pParentWnd = pParentWnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A help id that is already set wins over the template's number.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
    m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  // The module that holds the template is also passed on as the instance the dialog is created
  // with.
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  const DLGTEMPLATE* lpTemplate = LoadTemplate(hInst, lpszTemplateName);
  if (lpTemplate == nullptr) return FALSE;
  return CreateDlgIndirect(lpTemplate, pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd(), hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd != nullptr ? pParentWnd : AfxGetMainWnd(),
                           AfxGetResourceHandle());
}

// Common end of the modeless and modal paths. The hook must be set just before the window is made
// and taken off right after, so that it attaches this object to this window and to no later one.
BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (lpDialogTemplate == nullptr) return FALSE;
  m_nModalResult = -1;
  // Set before creation because OnInitDialog runs inside the call below: an EndDialog there clears
  // the flag, and DoModal sees that it must not enter its loop.
  m_nFlags |= WF_CONTINUEMODAL;
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr,
                                           AfxDlgProc, 0);
  // A dialog that failed before its window was made never saw its object.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  if (hWnd == nullptr) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    return FALSE;
  }
  return TRUE;
}

// Only stores the pointer, so the template's memory must outlive DoModal. The name is cleared
// because DoModal prefers a named resource over a template in memory.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_lpszTemplateName = nullptr;
  m_pParentWnd = pParentWnd;
  return lpDialogTemplate != nullptr;
}

HWND CDialog::FindOwner() const {
  HWND hWnd = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
  if (hWnd == nullptr) {
    CWnd* pMainWnd = AfxGetMainWnd();
    hWnd = pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr ? ::GetLastActivePopup(pMainWnd->m_hWnd)
                                                              : ::GetActiveWindow();
  }
  // A popup cannot be owned by a child window.
  while (hWnd != nullptr && (::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  return hWnd;
}

// May be called again on the same object, since CreateDlgIndirect resets the result and the flag
// each time.
int CDialog::DoModal() {
  LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
  HINSTANCE hInst = AfxGetResourceHandle();
  if (m_lpszTemplateName != nullptr) {
    hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    lpTemplate = LoadTemplate(hInst, m_lpszTemplateName);
  }
  if (lpTemplate == nullptr) return -1;

  HWND hWndOwner = FindOwner();
  // Remembers whether the owner was enabled, so that an owner disabled by someone else, such as an
  // outer modal dialog, is not enabled when this one ends.
  BOOL bEnableOwner = hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner);
  if (bEnableOwner) ::EnableWindow(hWndOwner, FALSE);
  // Teardown shared by the normal and the failing paths. The owner is enabled first, because a
  // disabled window cannot properly take the activation; if the dialog went first, Windows could
  // activate another program's window. When the window is already gone, only the owner is
  // restored.
  auto finish = [&] {
    if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    if (m_hWnd == nullptr) return;
    // The owner takes the activation back before the dialog goes.
    if (hWndOwner != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndOwner);
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    DestroyWindow();
  };
  try {
    // The flag is already clear when OnInitDialog ended the dialog. If UpdateData(FALSE) fails
    // there, EndDialog(-1) runs, the loop is skipped and DoModal returns -1.
    if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndOwner), hInst) && (m_nFlags & WF_CONTINUEMODAL)) {
      DWORD dwFlags = MLF_SHOWONIDLE;
      if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
      RunModalLoop(dwFlags);
    }
  } catch (CException* e) {
    // A framework exception ends the dialog with -1 and goes no further; any other kind is passed
    // on, but only after the owner has been enabled again.
    e->Delete();
    m_nModalResult = -1;
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return m_nModalResult;
}

int CDialog::RunModalLoop(DWORD dwFlags) {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  // A template with WS_VISIBLE is on screen already. Otherwise the dialog is shown once the queue
  // is empty, so that it appears after its setup messages have been handled.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
  MSG msg{};
  while (m_nFlags & WF_CONTINUEMODAL) {
    // Idle first: show the dialog, tell the owner, give the dialog its idle turns.
    while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
      // The idle count goes 0, 1, 2 and so on while the dialog answers WM_KICKIDLE with nonzero; a
      // zero answer ends the round, and the loop then waits in PumpOne. WM_ENTERIDLE goes to the
      // parent only at count 0, so once a round.
      if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
      if (!ContinueModal()) break;
    }
    if (!ContinueModal()) break;
    do {
      if (!PumpOne(&msg)) {
        // WM_QUIT is meant for the whole thread, so it is posted again with its exit code for the
        // loop outside this one.
        AfxPostQuitMessage(static_cast<int>(msg.wParam));
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
      }
      // A menu key such as Alt shows the dialog without waiting for idle time.
      if (bShowIdle && msg.message == WM_SYSKEYDOWN) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // The message just handled may have ended the dialog or destroyed its window, so both are
      // checked before going on.
      if (!ContinueModal() || m_hWnd == nullptr) break;
      if (IsIdleMessage(&msg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    if (m_hWnd == nullptr) break;
  }
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return m_nModalResult;
}

BOOL CDialog::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// Stores the result before clearing the flag. The posted WM_NULL wakes a loop waiting in
// GetMessage, which would otherwise notice the change only at the next message.
void CDialog::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);
  }
}

void CDialog::EndDialog(int nResult) {
  // A modal loop ends and DoModal hides and destroys the window.
  if (m_nFlags & WF_MODALLOOP) {
    EndModalLoop(nResult);
    return;
  }
  // Reached when no modal loop is running, for example from OnInitDialog: the cleared flag keeps
  // DoModal out of its loop, and the Win32 call below hides the window.
  if (m_nFlags & WF_CONTINUEMODAL) EndModalLoop(nResult);
  m_nModalResult = nResult;
  if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // The controls' notifications are not dispatched while their values change here.
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  // The former window is put back at the end, so one exchange may run inside another.
  HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
  pState->m_hLockoutNotifyWindow = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (CException* e) {
    // The user was told about a refused field already; anything else is reported now.
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException))) e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
    e->Delete();
  }
  pState->m_hLockoutNotifyWindow = hWndOldLockout;
  return bOK;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnSetFont(CFont*) {}

void CDialog::PreInitDialog() {}

// A refused field leaves the dialog open, with its variables possibly updated up to that field.
void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// Default passes the message on to the dialog manager, which calls AfxDlgProc and through it
// OnInitDialog; PreInitDialog must therefore come first.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

// The base class looks at the message first. Only keyboard and mouse messages are then offered to
// IsDialogMessage, which handles Tab, arrows, Enter and Esc; TRUE means the message is used up and
// must not be dispatched.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  bool bInput = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
  return bInput && m_hWnd != nullptr && ::IsDialogMessageA(m_hWnd, pMsg);
}

// With lParam TRUE, wParam is the control's handle. NextDlgCtrl and PrevDlgCtrl pass lParam 0,
// where wParam 0 means forward and 1 backward.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl != nullptr) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0); }

void CDialog::SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID); }

// The answer is the raw one of DM_GETDEFID: the id in the low word and DC_HASDEFID in the high
// word, or 0 without a default button.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0)); }

void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }

int CDialog::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

// A missing control gives an empty string and 0.
int CDialog::GetDlgItemText(int nID, CString& rString) const {
  rString.Empty();
  HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
  if (hWndItem == nullptr) return 0;
  // Room for the terminating null is added: a text of 5 characters gets a buffer of 6.
  // ReleaseBuffer then sets the length from the text really copied, which may be shorter than the
  // length Windows announced.
  int n = ::GetWindowTextLengthA(hWndItem);
  ::GetWindowTextA(hWndItem, rString.GetBuffer(n + 1), n + 1);
  rString.ReleaseBuffer();
  return rString.GetLength();
}

void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }

UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }

UINT CDialog::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Both ends of the range are included, and the lowest checked id wins.
int CDialog::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
  for (int nID = nIDFirstButton; nID <= nIDLastButton; ++nID)
    if (::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED) return nID;
  return 0;
}

LRESULT CDialog::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

// FALSE leaves a message to the dialog manager's default handling. For WM_INITDIALOG the answer
// decides the focus: TRUE lets Windows set it, also when the window has no CDialog object.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  CDialog* pDialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
  return pDialog != nullptr ? pDialog->OnInitDialog() : TRUE;
}
