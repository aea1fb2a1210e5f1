/*
 * Turns each call into messages sent to the list box window and casts the answers to the return
 * types. The control holds the items, the selection and the scroll position, so nothing is cached
 * here and a call needs a created window. An int result carries the control's error codes
 * unchanged; the CString form of GetText gives an empty string instead.
 */
#include "framework/ListBox.h"

#include <algorithm>
#include <iterator>

#include "controls/listboxapi.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {

LPARAM TextParam(LPCTSTR lpsz) { return reinterpret_cast<LPARAM>(lpsz); }

}  // namespace

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0));
}

int CListBox::AddString(LPCTSTR lpszItem) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSTRING, 0, TextParam(lpszItem)));
}

// Unlike AddString, this keeps the given place even in a list box with the sorting style.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex), TextParam(lpszItem)));
}

int CListBox::AddSharedString(const CString& string) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_ADDSHAREDSTRING, 0, reinterpret_cast<LPARAM>(string.GetBlock())));
}

int CListBox::InsertSharedString(int nIndex, const CString& string) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_INSERTSHAREDSTRING, static_cast<WPARAM>(nIndex),
                                         reinterpret_cast<LPARAM>(string.GetBlock())));
}

int CListBox::AddSharedStrings(const CString* const* ppStrings, int nCount) {
  // The answer when nCount is 0 or less, as no message is sent then.
  int nLast = LB_ERR;
  base::StringBlock* blocks[256];
  for (int nDone = 0; nDone < nCount;) {
    // At most 256 blocks go in one message: 600 strings are sent as 256, 256 and 88.
    int n = std::min(nCount - nDone, static_cast<int>(std::size(blocks)));
    for (int i = 0; i < n; ++i) blocks[i] = ppStrings[nDone + i]->GetBlock();
    nLast = static_cast<int>(
        ::SendMessageA(m_hWnd, LB_ADDSHAREDSTRINGS, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(blocks)));
    // Strings of earlier batches are not taken back; the caller gets only the error code.
    if (nLast < 0) break;
    nDone += n;
  }
  return nLast;
}

// With items A, B, C and pOrder {2, 0, 1} the list becomes C, A, B; pOrder must hold nCount
// entries.
int CListBox::SetItemOrder(const int* pOrder, int nCount) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_SETITEMORDER, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(pOrder)));
}

int CListBox::InitStorage(int nItems, UINT nBytes) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_INITSTORAGE, static_cast<WPARAM>(nItems), nBytes));
}

// Later items move down by one, so delete several from the highest index: 5 before 2.
int CListBox::DeleteString(UINT nIndex) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0));
}

void CListBox::ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }

// The buffer needs GetTextLen + 1 characters, for the closing null.
int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const {
  int nLen = GetTextLen(nIndex);
  if (nLen == LB_ERR) {
    rString.Empty();
    return;
  }
  int nGot = GetText(nIndex, rString.GetBufferSetLength(nLen));
  // The copied count becomes the string's length. LB_ERR is turned into 0, since -1 would ask
  // ReleaseBuffer to measure the text itself.
  rString.ReleaseBuffer(nGot == LB_ERR ? 0 : nGot);
}

int CListBox::GetTextLen(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)); }

// LB_ERR is no failure when nSelect is -1: clearing the selection gives it too.
int CListBox::SetCurSel(int nSelect) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

// An error comes back as LB_ERR with all bits set, so stored data of -1 looks the same.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                         static_cast<LPARAM>(dwItemData)));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect)));
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
  DWORD dwItem = static_cast<DWORD>(::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)));
  // The high word is the outside flag and the low word the index: 0x00010005 is item 5 for a point
  // outside.
  bOutside = HIWORD(dwItem) != 0;
  return LOWORD(dwItem);
}

int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0)); }

int CListBox::SetTopIndex(int nIndex) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex),
                                         MAKELPARAM(cyItemHeight, 0)));
}

int CListBox::GetHorizontalExtent() const {
  return static_cast<int>(::SendMessageA(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0));
}

void CListBox::SetHorizontalExtent(int cxExtent) {
  ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(cxExtent), 0);
}

// Matches the beginning of an item; the search wraps from the end to the top.
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), TextParam(lpszFind)));
}

// Matches by beginning, like FindString; the selection stays when nothing matches.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
  return static_cast<int>(
      ::SendMessageA(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), TextParam(lpszItem)));
}
