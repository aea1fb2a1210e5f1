/*
 * Drives the system's SCROLLBAR control by sending it messages, so the window must exist before
 * positions or ranges are used.
 */
#include "framework/ScrollBar.h"

#include "controls/scrollbarapi.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const { return static_cast<int>(::SendMessageA(m_hWnd, SBM_GETPOS, 0, 0)); }

// Returns the previous position, which is the control's answer to SBM_SETPOS.
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) {
  return static_cast<int>(::SendMessageA(m_hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const {
  ::SendMessageA(m_hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos),
                 reinterpret_cast<LPARAM>(lpMaxPos));
}

// The two limits take up both message parameters, so the choice to redraw is made by the message
// itself.
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SendMessageA(m_hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos),
                 nMaxPos);
}
