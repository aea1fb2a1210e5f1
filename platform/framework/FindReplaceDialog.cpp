/*
 * Runs the system's modeless find and replace dialogs through a FINDREPLACEA record inside the
 * object. Create fills the record and opens the window; GetNotifier later turns the record's
 * address from a message back into the object, whose getters read the request. The system keeps
 * using the record and its buffers, so the object must live as long as the window.
 */
#include "framework/FindReplaceDialog.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFindReplaceDialog, CDialog)

namespace {

// Where m_fr lies in the object, measured on the first one made.
ptrdiff_t g_recordOffset = 0;

}  // namespace

CFindReplaceDialog::CFindReplaceDialog() {
  std::memset(&m_fr, 0, sizeof m_fr);
  m_szFindWhat[0] = '\0';
  m_szReplaceWith[0] = '\0';
  m_fr.lStructSize = sizeof m_fr;
  m_fr.lpstrFindWhat = m_szFindWhat;
  m_fr.wFindWhatLen = sizeof m_szFindWhat;
  // The distance is the same for each object, so storing it again changes nothing.
  g_recordOffset = reinterpret_cast<const char*>(&m_fr) - reinterpret_cast<const char*>(this);
}

BOOL CFindReplaceDialog::Create(BOOL bFindDialogOnly, LPCTSTR lpszFindWhat, LPCTSTR lpszReplaceWith, DWORD dwFlags,
                                CWnd* pParentWnd) {
  m_fr.Flags |= dwFlags;
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  m_fr.hwndOwner = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
  if (lpszFindWhat != nullptr) lstrcpynA(m_szFindWhat, lpszFindWhat, sizeof m_szFindWhat);
  if (!bFindDialogOnly) {
    m_fr.lpstrReplaceWith = m_szReplaceWith;
    m_fr.wReplaceWithLen = sizeof m_szReplaceWith;
    if (lpszReplaceWith != nullptr) lstrcpynA(m_szReplaceWith, lpszReplaceWith, sizeof m_szReplaceWith);
  }
  AfxHookWindowCreate(this);
  HWND hWnd = bFindDialogOnly ? ::FindTextA(&m_fr) : ::ReplaceTextA(&m_fr);
  // Refused before any window was made: the object goes as it would with its window.
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // Only the local handle may be used here, since PostNcDestroy may already have deleted the
  // object.
  return hWnd != nullptr;
}

CFindReplaceDialog* CFindReplaceDialog::GetNotifier(LPARAM lParam) {
  if (lParam == 0) return nullptr;
  // With an offset of 0x100, a record at 0x1100 belongs to the object at 0x1000. The lParam must
  // be the address of a live dialog's m_fr.
  return reinterpret_cast<CFindReplaceDialog*>(reinterpret_cast<char*>(lParam) - g_recordOffset);
}

CString CFindReplaceDialog::GetFindString() const { return m_fr.lpstrFindWhat; }

CString CFindReplaceDialog::GetReplaceString() const {
  // The pointer stays null in a find-only dialog, which gives an empty string.
  return m_fr.lpstrReplaceWith != nullptr ? CString(m_fr.lpstrReplaceWith) : CString();
}

BOOL CFindReplaceDialog::SearchDown() const { return (m_fr.Flags & FR_DOWN) != 0; }

BOOL CFindReplaceDialog::FindNext() const { return (m_fr.Flags & FR_FINDNEXT) != 0; }

BOOL CFindReplaceDialog::MatchCase() const { return (m_fr.Flags & FR_MATCHCASE) != 0; }

BOOL CFindReplaceDialog::MatchWholeWord() const { return (m_fr.Flags & FR_WHOLEWORD) != 0; }

BOOL CFindReplaceDialog::ReplaceCurrent() const { return (m_fr.Flags & FR_REPLACE) != 0; }

BOOL CFindReplaceDialog::ReplaceAll() const { return (m_fr.Flags & FR_REPLACEALL) != 0; }

BOOL CFindReplaceDialog::IsTerminating() const { return (m_fr.Flags & FR_DIALOGTERM) != 0; }

void CFindReplaceDialog::OnOK() { Default(); }

void CFindReplaceDialog::OnCancel() { Default(); }

void CFindReplaceDialog::PostNcDestroy() { delete this; }
