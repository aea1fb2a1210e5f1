// The frame's bar layout in the application's profile: one section per control bar,
// "<name>-Bar<n>", and a summary, "<name>-Summary". A dock bar keeps its rows (the
// ids of its bars, placeholders marked, 0 ending a row); a bar keeps its visibility,
// whether it floats, where it is, and where it was docked and floated last.
#include <algorithm>
#include <vector>

#include "framework/DockBar.h"
#include "framework/DockContext.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

namespace {

// A placeholder's id in a saved row, told apart from a docked bar's.
const UINT kPlaceHolderFlag = 0x10000;

struct BarInfo {
  UINT nID = 0;
  BOOL bVisible = TRUE;
  BOOL bFloating = FALSE;
  CPoint ptPos;  // in the dock bar, or the floating frame's corner on the screen
  UINT nMRUWidth = 32767;
  DWORD dwFloatStyle = CBRS_ALIGN_TOP;
  std::vector<UINT> arrBars;  // a dock bar's entries
  BOOL bDocking = FALSE;
  UINT nMRUDockID = 0;
  CRect rectMRUDockPos;
  DWORD dwMRUFloatStyle = CBRS_ALIGN_TOP;
  CPoint ptMRUFloatPos{-1, -1};
};

CString Section(LPCTSTR lpszProfileName, int nIndex) {
  CString strSection;
  strSection.Format("%s-Bar%d", lpszProfileName, nIndex);
  return strSection;
}

CString SummarySection(LPCTSTR lpszProfileName) { return CString(lpszProfileName) + "-Summary"; }

CString Key(LPCTSTR lpszFormat, int nIndex) {
  CString strKey;
  strKey.Format(lpszFormat, nIndex);
  return strKey;
}

BarInfo InfoOf(CControlBar* pBar) {
  BarInfo info;
  info.nID = static_cast<UINT>(pBar->GetDlgCtrlID());
  info.bVisible = pBar->IsVisible();
  info.nMRUWidth = pBar->m_nMRUWidth;
  if (pBar->IsDockBar()) {
    CDockBar* pDockBar = static_cast<CDockBar*>(pBar);
    for (int nPos = 1; nPos < pDockBar->m_arrBars.GetSize(); ++nPos) {
      void* pEntry = pDockBar->m_arrBars[nPos];
      if (CControlBar* pDocked = pDockBar->GetDockedControlBar(nPos))
        info.arrBars.push_back(static_cast<UINT>(pDocked->GetDlgCtrlID()));
      else if (pEntry != nullptr)
        info.arrBars.push_back(static_cast<UINT>(reinterpret_cast<UINT_PTR>(pEntry)) | kPlaceHolderFlag);
      else
        info.arrBars.push_back(0);
    }
    return info;
  }
  CRect rect;
  pBar->GetWindowRect(&rect);
  info.bFloating = pBar->IsFloating();
  if (info.bFloating) {
    pBar->GetParentFrame()->GetWindowRect(&rect);
    info.dwFloatStyle = pBar->m_dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
  } else if (CWnd* pParent = pBar->GetParent()) {
    pParent->ScreenToClient(&rect);
  }
  info.ptPos = rect.TopLeft();
  if (CDockContext* pContext = pBar->m_pDockContext) {
    info.bDocking = TRUE;
    info.nMRUDockID = pContext->m_uMRUDockID;
    info.rectMRUDockPos = pContext->m_rectMRUDockPos;
    info.dwMRUFloatStyle = pContext->m_dwMRUFloatStyle;
    info.ptMRUFloatPos = pContext->m_ptMRUFloatPos;
  }
  return info;
}

void Write(CWinApp* pApp, const CString& strSection, LPCTSTR lpszKey, int nValue) {
  pApp->WriteProfileInt(strSection, lpszKey, nValue);
}

int Read(CWinApp* pApp, const CString& strSection, LPCTSTR lpszKey, int nDefault) {
  return static_cast<int>(pApp->GetProfileInt(strSection, lpszKey, nDefault));
}

void Save(CWinApp* pApp, const CString& s, const BarInfo& info) {
  Write(pApp, s, "BarID", static_cast<int>(info.nID));
  Write(pApp, s, "Visible", info.bVisible);
  Write(pApp, s, "Floating", info.bFloating);
  Write(pApp, s, "XPos", info.ptPos.x);
  Write(pApp, s, "YPos", info.ptPos.y);
  Write(pApp, s, "MRUWidth", static_cast<int>(info.nMRUWidth));
  Write(pApp, s, "FloatStyle", static_cast<int>(info.dwFloatStyle));
  Write(pApp, s, "Bars", static_cast<int>(info.arrBars.size()));
  for (size_t i = 0; i < info.arrBars.size(); ++i)
    Write(pApp, s, Key("Bar#%d", static_cast<int>(i)), static_cast<int>(info.arrBars[i]));
  Write(pApp, s, "Docking", info.bDocking);
  if (!info.bDocking) return;
  Write(pApp, s, "MRUDockID", static_cast<int>(info.nMRUDockID));
  Write(pApp, s, "MRUDockLeftPos", info.rectMRUDockPos.left);
  Write(pApp, s, "MRUDockTopPos", info.rectMRUDockPos.top);
  Write(pApp, s, "MRUDockRightPos", info.rectMRUDockPos.right);
  Write(pApp, s, "MRUDockBottomPos", info.rectMRUDockPos.bottom);
  Write(pApp, s, "MRUFloatStyle", static_cast<int>(info.dwMRUFloatStyle));
  Write(pApp, s, "MRUFloatXPos", info.ptMRUFloatPos.x);
  Write(pApp, s, "MRUFloatYPos", info.ptMRUFloatPos.y);
}

BarInfo Load(CWinApp* pApp, const CString& s) {
  BarInfo info;
  info.nID = static_cast<UINT>(Read(pApp, s, "BarID", 0));
  info.bVisible = Read(pApp, s, "Visible", TRUE) != 0;
  info.bFloating = Read(pApp, s, "Floating", FALSE) != 0;
  info.ptPos = CPoint(Read(pApp, s, "XPos", -1), Read(pApp, s, "YPos", -1));
  info.nMRUWidth = static_cast<UINT>(Read(pApp, s, "MRUWidth", 32767));
  info.dwFloatStyle = static_cast<DWORD>(Read(pApp, s, "FloatStyle", CBRS_ALIGN_TOP));
  // A count past what any dock bar holds is no layout.
  int nBars = Read(pApp, s, "Bars", 0);
  for (int i = 0; i >= 0 && i < nBars && i < 0x1000; ++i)
    info.arrBars.push_back(static_cast<UINT>(Read(pApp, s, Key("Bar#%d", i), 0)));
  info.bDocking = Read(pApp, s, "Docking", FALSE) != 0;
  if (!info.bDocking) return info;
  info.nMRUDockID = static_cast<UINT>(Read(pApp, s, "MRUDockID", 0));
  info.rectMRUDockPos = CRect(Read(pApp, s, "MRUDockLeftPos", 0), Read(pApp, s, "MRUDockTopPos", 0),
                              Read(pApp, s, "MRUDockRightPos", 0), Read(pApp, s, "MRUDockBottomPos", 0));
  info.dwMRUFloatStyle = static_cast<DWORD>(Read(pApp, s, "MRUFloatStyle", CBRS_ALIGN_TOP));
  info.ptMRUFloatPos = CPoint(Read(pApp, s, "MRUFloatXPos", -1), Read(pApp, s, "MRUFloatYPos", -1));
  return info;
}

// A floating frame put back where it was keeps at least its corner on the screen.
CPoint OnScreen(CPoint pt) {
  int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  return CPoint(pt.x < 0 ? 0 : pt.x >= cx ? cx - 32 : pt.x, pt.y < 0 ? 0 : pt.y >= cy ? cy - 32 : pt.y);
}

}  // namespace

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || lpszProfileName == nullptr) return;
  int nIndex = 0;
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (pBar->m_hWnd == nullptr || pBar->GetDlgCtrlID() == 0) continue;
    Save(pApp, Section(lpszProfileName, nIndex++), InfoOf(pBar));
  }
  CString strSummary = SummarySection(lpszProfileName);
  Write(pApp, strSummary, "Bars", nIndex);
  Write(pApp, strSummary, "ScreenCX", ::GetSystemMetrics(SM_CXSCREEN));
  Write(pApp, strSummary, "ScreenCY", ::GetSystemMetrics(SM_CYSCREEN));
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || lpszProfileName == nullptr) return;
  int nBars = Read(pApp, SummarySection(lpszProfileName), "Bars", 0);
  std::vector<BarInfo> infos;
  for (int i = 0; i < nBars && i < 0x1000; ++i) {
    BarInfo info = Load(pApp, Section(lpszProfileName, i));
    // Bars the frame no longer has are passed over.
    CControlBar* pBar = info.nID != 0 ? GetControlBar(info.nID) : nullptr;
    if (pBar != nullptr) infos.push_back(info);
  }
  if (infos.empty()) return;

  // Each bar remembers where it was docked and floated, and how wide it floated.
  for (const BarInfo& info : infos) {
    CControlBar* pBar = GetControlBar(info.nID);
    if (pBar->IsDockBar()) continue;
    pBar->m_nMRUWidth = info.nMRUWidth;
    if (CDockContext* pContext = pBar->m_pDockContext; pContext != nullptr && info.bDocking) {
      pContext->m_uMRUDockID = info.nMRUDockID;
      pContext->m_rectMRUDockPos = info.rectMRUDockPos;
      pContext->m_dwMRUFloatStyle = info.dwMRUFloatStyle;
      pContext->m_ptMRUFloatPos = info.ptMRUFloatPos;
    }
  }

  // The dock bars take their rows back, and the bars in them their places.
  for (const BarInfo& info : infos) {
    CControlBar* pFound = GetControlBar(info.nID);
    if (!pFound->IsDockBar()) continue;
    CDockBar* pDockBar = static_cast<CDockBar*>(pFound);
    CPtrArray arrOld;
    arrOld.Copy(pDockBar->m_arrBars);
    pDockBar->m_arrBars.RemoveAll();
    pDockBar->m_arrBars.Add(nullptr);
    std::vector<std::pair<CControlBar*, CPoint>> placed;
    for (UINT nEntry : info.arrBars) {
      int nLast = pDockBar->m_arrBars.GetSize() - 1;
      if (nEntry == 0) {
        if (pDockBar->m_arrBars[nLast] != nullptr) pDockBar->m_arrBars.Add(nullptr);
        continue;
      }
      if (nEntry & kPlaceHolderFlag) {
        pDockBar->m_arrBars.Add(reinterpret_cast<void*>(static_cast<UINT_PTR>(nEntry & 0xFFFF)));
        continue;
      }
      CControlBar* pBar = GetControlBar(nEntry);
      auto it = std::find_if(infos.begin(), infos.end(), [nEntry](const BarInfo& i) { return i.nID == nEntry; });
      if (pBar == nullptr || pBar->IsDockBar() || it == infos.end() || it->bFloating) continue;
      pDockBar->m_arrBars.Add(pBar);
      placed.emplace_back(pBar, it->ptPos);
    }
    if (pDockBar->m_arrBars[pDockBar->m_arrBars.GetSize() - 1] != nullptr) pDockBar->m_arrBars.Add(nullptr);
    // Bars it held that the saved layout does not know stay, each in a row of its own.
    for (int nPos = 0; nPos < arrOld.GetSize(); ++nPos) {
      void* pEntry = arrOld[nPos];
      if (pEntry == nullptr || reinterpret_cast<UINT_PTR>(pEntry) < 0x10000) continue;
      CControlBar* pBar = static_cast<CControlBar*>(pEntry);
      if (pDockBar->FindBar(pBar) >= 0) continue;
      UINT nID = static_cast<UINT>(pBar->GetDlgCtrlID());
      if (std::any_of(infos.begin(), infos.end(), [nID](const BarInfo& i) { return i.nID == nID; })) continue;
      pDockBar->m_arrBars.Add(pBar);
      pDockBar->m_arrBars.Add(nullptr);
    }
    for (const auto& [pBar, ptPos] : placed) pDockBar->AttachControlBar(pBar, ptPos, pDockBar->FindBar(pBar));
  }

  // Floating bars float where they floated; then every bar shows or hides as it was.
  for (const BarInfo& info : infos) {
    CControlBar* pBar = GetControlBar(info.nID);
    if (!pBar->IsDockBar() && info.bFloating) FloatControlBar(pBar, OnScreen(info.ptPos), info.dwFloatStyle);
  }
  for (const BarInfo& info : infos) {
    CControlBar* pBar = GetControlBar(info.nID);
    if (!pBar->IsDockBar()) ShowControlBar(pBar, info.bVisible, FALSE);
  }
  RecalcLayout();
}
