// The list box control ("LISTBOX") as a window object: thin wrappers of its messages.
#pragma once

#include "framework/String.h"
#include "framework/Wnd.h"

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  CListBox() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Indexes are 0-based; LB_ERR (-1) and LB_ERRSPACE (-2) report failures.
  int GetCount() const;
  int AddString(LPCTSTR lpszItem);
  // -1 appends.
  int InsertString(int nIndex, LPCTSTR lpszItem);
  // The list box holds the string's own block instead of a copy of its bytes (the
  // platform's LB_ADDSHAREDSTRING and LB_INSERTSHAREDSTRING).
  int AddSharedString(const CString& string);
  int InsertSharedString(int nIndex, const CString& string);
  // AddSharedString for each string, a few messages for many strings; the answer of the
  // last.
  int AddSharedStrings(const CString* const* ppStrings, int nCount);
  // Item i becomes the one that was at pOrder[i] (the platform's LB_SETITEMORDER).
  int SetItemOrder(const int* pOrder, int nCount);
  // Room for nItems more items; the number of items it has room for, or LB_ERRSPACE.
  int InitStorage(int nItems, UINT nBytes);
  // The number of items left.
  int DeleteString(UINT nIndex);
  void ResetContent();
  int GetText(int nIndex, LPTSTR lpszBuffer) const;
  void GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const;
  int GetCurSel() const;
  // -1 clears the selection.
  int SetCurSel(int nSelect);
  DWORD_PTR GetItemData(int nIndex) const;
  int SetItemData(int nIndex, DWORD_PTR dwItemData);
  int GetItemRect(int nIndex, LPRECT lpRect) const;
  // The nearest item to a client point; bOutside tells whether the point lies outside
  // the client area.
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
  int GetTopIndex() const;
  int SetTopIndex(int nIndex);
  int GetItemHeight(int nIndex) const;
  int SetItemHeight(int nIndex, UINT cyItemHeight);
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(int cxExtent);
  // Searches after nStartAfter (-1: from the top), without regard to case.
  int FindString(int nStartAfter, LPCTSTR lpszItem) const;
  int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
  int SelectString(int nStartAfter, LPCTSTR lpszItem);
};
