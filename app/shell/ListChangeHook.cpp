/*
 * Raises a flag when a list-box message that alters the items passes, then hands every message on
 * to the base class.
 */
#include "ListChangeHook.h"

#include "controls/listboxapi.h"

CListChangeHook::CListChangeHook() : m_bChanged(TRUE) {}

LRESULT CListChangeHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
      m_bChanged = TRUE;
      break;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
