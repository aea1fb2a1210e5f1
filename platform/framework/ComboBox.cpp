/*
 * Turns method calls into synchronous messages to the combo box window and casts the answers to
 * the declared types. The control holds the items, the selection and the edit text; the object
 * caches none of them, so m_hWnd must be a live combo box before the other calls, as after Create.
 * Failures come back as the control's own CB_ERR or CB_ERRSPACE values. The CString overload of
 * GetLBText does more, combining a length query with a read.
 */
#include "framework/ComboBox.h"

#include "controls/comboboxapi.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {

LPARAM TextParam(LPCTSTR lpsz) { return reinterpret_cast<LPARAM>(lpsz); }

}  // namespace

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("ComboBox", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }

// With the CBS_SORT style the control chooses the position, so the returned index need not be the
// last one.
int CComboBox::AddString(LPCTSTR lpszString) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, TextParam(lpszString)));
}

// The given position is used even in a sorted list, which can break its order.
int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex), TextParam(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0));
}

void CComboBox::ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }

// The control copies without knowing the buffer's size: lpszText needs room for
// GetLBTextLen(nIndex) + 1 characters, the last for the terminating null.
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int nLen = GetLBTextLen(nIndex);
  // A bad index gives CB_ERR, -1, which must not reach GetBufferSetLength as a length; the caller
  // gets an empty string.
  if (nLen == CB_ERR) {
    rString.Empty();
    return;
  }
  int nGot = GetLBText(nIndex, rString.GetBufferSetLength(nLen));
  // CB_ERR is -1, which ReleaseBuffer would take as a request to measure the text itself; length 0
  // gives an empty string instead.
  rString.ReleaseBuffer(nGot == CB_ERR ? 0 : nGot);
}

int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }

int CComboBox::SetCurSel(int nSelect) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  // Stored data of -1 cannot be told from CB_ERR by the return value alone.
  return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                         static_cast<LPARAM>(dwItemData)));
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), TextParam(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszString)));
}

void CComboBox::ShowDropDown(BOOL bShowIt) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }

BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
  ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}

int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex),
                                         MAKELPARAM(cyItemHeight, 0)));
}

int CComboBox::SetExtendedUI(BOOL bExtended) {
  return static_cast<int>(::SendMessageA(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0));
}

BOOL CComboBox::GetExtendedUI() const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_GETEXTENDEDUI, 0, 0));
}

DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0)); }

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  // Both positions are packed as 16-bit halves: 2 and 5 become 0x00050002. A start of -1 becomes
  // 0xFFFF, which clears the selection.
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}

BOOL CComboBox::LimitText(int nMaxChars) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars), 0));
}
