/*
 * Turns each call into a message sent to the wrapped status bar window and waits for its answer,
 * keeping nothing but the window handle. The two text queries get a length and a drawing type
 * packed in one reply, and the CString form of GetText uses both of them in turn.
 */
#include "framework/StatusBarCtrl.h"

#include "controls/statusbarapi.h"

IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(STATUSCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatusBarCtrl::SetText(LPCTSTR lpszText, int nPane, int nType) {
  // Pane and drawing type share one parameter: pane 1 with SBT_NOBORDERS sends 0x0101.
  return static_cast<BOOL>(::SendMessageA(m_hWnd, SB_SETTEXTA, static_cast<WPARAM>(nPane | nType),
                                          reinterpret_cast<LPARAM>(lpszText)));
}

int CStatusBarCtrl::GetText(LPTSTR lpszText, int nPane, int* pType) const {
  // The message has no room for a buffer size, so the caller must provide GetTextLength plus one
  // bytes for the pane.
  DWORD dwResult = static_cast<DWORD>(
      ::SendMessageA(m_hWnd, SB_GETTEXTA, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(lpszText)));
  // The low word is the length and the high word the drawing type; pType may be null.
  if (pType != nullptr) *pType = HIWORD(dwResult);
  return LOWORD(dwResult);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
  CString strText;
  int nLength = GetTextLength(nPane);
  // The buffer is sized from GetTextLength and has its terminator byte besides; ReleaseBuffer then
  // sets the length actually copied.
  int nGot = GetText(strText.GetBufferSetLength(nLength), nPane, pType);
  strText.ReleaseBuffer(nGot);
  return strText;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
  DWORD dwResult =
      static_cast<DWORD>(::SendMessageA(m_hWnd, SB_GETTEXTLENGTHA, static_cast<WPARAM>(nPane), 0));
  if (pType != nullptr) *pType = HIWORD(dwResult);
  return LOWORD(dwResult);
}

BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, SB_SETPARTS, static_cast<WPARAM>(nParts),
                                          reinterpret_cast<LPARAM>(pWidths)));
}

int CStatusBarCtrl::GetParts(int nParts, int* pParts) const {
  // The reply is the number of parts the bar has, which may differ from nParts.
  return static_cast<int>(::SendMessageA(m_hWnd, SB_GETPARTS, static_cast<WPARAM>(nParts),
                                         reinterpret_cast<LPARAM>(pParts)));
}

BOOL CStatusBarCtrl::GetBorders(int* pBorders) const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(pBorders)));
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const {
  int borders[3] = {0, 0, 0};
  BOOL bResult = GetBorders(borders);
  // On failure the caller's three values stay as they were.
  if (bResult) {
    nHorz = borders[0];
    nVert = borders[1];
    nSpacing = borders[2];
  }
  return bResult;
}

void CStatusBarCtrl::SetMinHeight(int nMin) {
  ::SendMessageA(m_hWnd, SB_SETMINHEIGHT, static_cast<WPARAM>(nMin), 0);
}

BOOL CStatusBarCtrl::SetSimple(BOOL bSimple) {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, SB_SIMPLE, static_cast<WPARAM>(bSimple), 0));
}

BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const {
  return static_cast<BOOL>(::SendMessageA(m_hWnd, SB_GETRECT, static_cast<WPARAM>(nPane),
                                          reinterpret_cast<LPARAM>(lpRect)));
}
