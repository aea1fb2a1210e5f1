#include "QuilletView.h"

#include <algorithm>

#include "framework/WinApp.h"
#include "user/metricsapi.h"

IMPLEMENT_DYNCREATE(CQuilletView, CCmdDragListView)

BEGIN_MESSAGE_MAP(CQuilletView, CCmdDragListView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A setting outside its range (an ini file edited by hand) counts as its nearest bound.
int RangedSetting(LPCTSTR lpszEntry, int nDefault, int nMax) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return nDefault;
  int nValue = static_cast<int>(pApp->GetProfileInt("General", lpszEntry, nDefault));
  return std::clamp(nValue, 0, nMax);
}

}  // namespace

CQuilletView::CQuilletView() { m_bModifyDoc = TRUE; }

int CQuilletView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCmdDragListView::OnCreate(lpCreateStruct) == -1) return -1;
  m_history.SetLimit(static_cast<UINT>(RangedSetting("UndoBufSize", 64, 1024)) * 1024);
  m_wndDragList.SetHorizontalExtent(RangedSetting("HScrollSize", 2, 20) * ::GetSystemMetrics(SM_CXSCREEN));
  return 0;
}
