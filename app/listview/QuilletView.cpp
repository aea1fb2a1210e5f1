#include "QuilletView.h"

#include <algorithm>
#include <cstring>

#include "controls/commdlgapi.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/FindReplaceDialog.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkIds.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "ole/afxole.h"
#include "user/clipboardapi.h"
#include "user/menuapi.h"
#include "user/metricsapi.h"

#include "../res/resource.h"
#include "TextSearch.h"
#include "TextTransfer.h"

namespace {

const UINT WM_FINDREPLACE = ::RegisterWindowMessageA(FINDMSGSTRING);
// The find dialog's search goes on.
const UINT WM_FINDON = ::RegisterWindowMessageA("Quillet find on");
// What one part of a search looks through at most: a few milliseconds.
const size_t kFindPart = size_t{4} << 20;

// A setting outside its range (an ini file edited by hand) counts as its nearest bound.
int RangedSetting(LPCTSTR lpszEntry, int nDefault, int nMax) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return nDefault;
  // GetProfileInt answers a UINT; the cast turns a stored -1 back into -1, which the clamp raises
  // to 0 instead of cutting a huge number down to nMax.
  int nValue = static_cast<int>(pApp->GetProfileInt("General", lpszEntry, nDefault));
  return std::clamp(nValue, 0, nMax);
}

// The clipboard's text; FALSE when it offers none.
BOOL ReadClipboardText(CHistoryText& text) {
  COleDataObject data;
  data.AttachClipboard();
  BOOL bRead = GetTextFromData(&data, text);
  data.Release();
  return bRead;
}

}  // namespace

IMPLEMENT_DYNCREATE(CQuilletView, CCmdDragListView)

BEGIN_MESSAGE_MAP(CQuilletView, CCmdDragListView)
  ON_WM_CREATE()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONDOWN()
  ON_REGISTERED_MESSAGE(WM_FINDREPLACE, OnFindReplace)
  ON_REGISTERED_MESSAGE(WM_FINDON, OnFindOn)
  ON_REGISTERED_MESSAGE(WM_WORKDONE, OnWorkDone)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
  ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditClear)
  ON_COMMAND(ID_EDIT_CLEAR_ALL, OnEditClearAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR_ALL, OnUpdateEditClearAll)
  ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
  ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
  ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
  ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
  ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
  ON_COMMAND(ID_EDIT_FIND, OnEditFind)
  ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateEditFind)
  ON_COMMAND(ID_EDIT_SORT_ASCENDING, OnEditSortAscending)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SORT_ASCENDING, OnUpdateEditSort)
  ON_COMMAND(ID_EDIT_SORT_DESCENDING, OnEditSortDescending)
  ON_UPDATE_COMMAND_UI(ID_EDIT_SORT_DESCENDING, OnUpdateEditSort)
  ON_COMMAND(ID_EDIT_STOP_MONITOR, OnEditStopMonitor)
  ON_UPDATE_COMMAND_UI(ID_EDIT_STOP_MONITOR, OnUpdateEditStopMonitor)
END_MESSAGE_MAP()

// Where a search stands: it goes round from the item after its start (before it, up),
// tries its start last, and starts again when the list changed meanwhile.
struct CQuilletView::FindRun {
  FindRun(const CString& text, int nStartAt, DWORD dwFlags)
      : search(text, (dwFlags & FR_MATCHCASE) != 0, (dwFlags & FR_WHOLEWORD) != 0),
        nStart(nStartAt),
        bDown((dwFlags & FR_DOWN) != 0) {}

  CTextSearch search;
  int nStart;
  BOOL bDown;
  DWORD nChanges = 0;
  BOOL bBegun = FALSE;
  int i = 0;
  int nLeft = 0;
  POSITION pos = nullptr;
};

CQuilletView::CQuilletView() : m_bSelfCopy(FALSE), m_hFindDialog(nullptr) { m_bModifyDoc = TRUE; }

CQuilletView::~CQuilletView() = default;

int CQuilletView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CCmdDragListView::OnCreate(lpCreateStruct) == -1) return -1;
  JoinChain();
  // The setting counts units of 1024: the default 64 gives 65536, the upper bound 1048576.
  m_history.SetLimit(static_cast<UINT>(RangedSetting("UndoBufSize", 64, 1024)) * 1024);
  // The setting counts screen widths: 2 on a screen 1920 pixels wide lets the list scroll over
  // 3840 pixels.
  m_wndDragList.SetHorizontalExtent(RangedSetting("HScrollSize", 2, 20) * ::GetSystemMetrics(SM_CXSCREEN));
  return 0;
}

void CQuilletView::JoinChain() {
  // The cast fits the member function to the hook's callback type; the call is valid because the
  // object passed with it is this view.
  m_clipboardHook.JoinChain(this, static_cast<CClipboardViewerHook::PFN_NOTIFY>(&CQuilletView::OnClipboardChange));
}

void CQuilletView::ShowMessage(LPCTSTR lpszText) {
  if (CFrameWnd* pFrame = GetTopLevelFrame()) pFrame->SetMessageText(lpszText);
}

// ---- Capture ----

void CQuilletView::OnClipboardChange() {
  if (m_bSelfCopy) {
    m_bSelfCopy = FALSE;
    return;
  }
  CHistoryText text;
  if (ReadClipboardText(text) && !text.IsEmpty()) {
    // The list does not change while a work on it runs apart: the text is read now, so
    // that none is lost, and goes in afterwards, in the order it came.
    if (IsBusy() || !m_captured.empty()) {
      m_captured.push_back(std::move(text));
      if (!IsBusy()) PostMessage(WM_WORKDONE);
      return;
    }
    InsertText(0, text);
    // The notice came outside the message queue, so the program's loop would not
    // see that anything happened: without this the status panes would wait for the
    // next input to show the new text.
    PostMessage(WM_KICKIDLE);
  } else if (SIZE_T nSize = ::GetClipboardTextTooLarge()) {
    // Such a size is always in megabytes.
    CString strMessage;
    strMessage.Format("%.2fMﾊﾞｲﾄのﾃｷｽﾄは大きすぎるので取り込めませんでした", static_cast<double>(nSize) / 1048576.0);
    ShowMessage(strMessage);
  }
}

LRESULT CQuilletView::OnWorkDone(WPARAM, LPARAM) {
  if (m_captured.empty() || IsBusy()) return 0;
  while (!m_captured.empty() && !IsBusy()) {
    CHistoryText text = std::move(m_captured.front());
    m_captured.pop_front();
    InsertText(0, text);
  }
  PostMessage(WM_KICKIDLE);
  return 0;
}

void CQuilletView::UpdateClipboard() {
  CHistoryText strTop;
  if (!GetText(0, strTop)) return;
  CHistoryText strClipboard;
  ReadClipboardText(strClipboard);
  if (!CTextIndex::SameText(strTop, strClipboard)) {
    if (COleDataSource* pSource = CreateTextSource(strTop)) {
      m_bSelfCopy = TRUE;
      pSource->SetClipboard();
    }
  }
  ShowMessage("ｸﾘｯﾌﾟﾎﾞｰﾄﾞを更新しました");
}

// ---- Drops ----

int CQuilletView::OnDropText(int index, const CHistoryText& text) {
  int nAt = InsertText(index, text);
  if (index == 0) UpdateClipboard();
  return nAt;
}

void CQuilletView::OnDropMove(int nTo, int nFrom) {
  int nCount = GetCount();
  MoveItem(nTo, nFrom);
  // A drop that leaves the item where it stands must not touch the clipboard. nTo counts with the
  // item still in place, so item 2 dropped before item 3 stays at 2, and so does the last item
  // dropped at the end.
  BOOL bOwnPlace = nTo == nFrom || nTo == nFrom + 1 || (nTo == -1 && nFrom == nCount - 1) || (nFrom == 0 && nCount == 1);
  // The top item changes when another item lands at 0 or when item 0 leaves, which makes the
  // former item 1 the top.
  if (nFrom != -1 && !bOwnPlace && (nTo == 0 || nFrom == 0)) UpdateClipboard();
}

int CQuilletView::OnDropCopy(int index, const CHistoryText& text) {
  int nAt = CCmdDragListView::OnDropCopy(index, text);
  if (index == 0) UpdateClipboard();
  return nAt;
}

// ---- Commands ----

void CQuilletView::OnEditCopy() {
  int nSel = m_wndDragList.GetCurSel();
  // Item 0 needs no move. Another item goes to the top first, because UpdateClipboard writes item
  // 0 and would otherwise put the wrong text on the clipboard.
  if (nSel == 0)
    UpdateClipboard();
  else if (nSel != LB_ERR && MoveItem(0, nSel))
    UpdateClipboard();
}

void CQuilletView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndDragList.GetCurSel() != LB_ERR); }

void CQuilletView::OnEditClear() {
  int nSel = m_wndDragList.GetCurSel();
  DeleteItem(nSel);
  if (nSel == 0) UpdateClipboard();
  // The item that moved up into the place, if any.
  m_wndDragList.SetCurSel(nSel);
}

void CQuilletView::OnUpdateEditClear(CCmdUI* pCmdUI) { pCmdUI->Enable(m_wndDragList.GetCurSel() != LB_ERR); }

void CQuilletView::OnEditClearAll() { DeleteAll(); }

void CQuilletView::OnUpdateEditClearAll(CCmdUI* pCmdUI) { pCmdUI->Enable(GetCount() > 0); }

void CQuilletView::OnEditPaste() {
  int nSel = m_wndDragList.GetCurSel();
  CHistoryText text;
  if (ReadClipboardText(text) && !text.IsEmpty()) InsertText(nSel == LB_ERR ? 0 : nSel, text);
}

void CQuilletView::OnUpdateEditPaste(CCmdUI* pCmdUI) { pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT)); }

void CQuilletView::OnEditUndo() {
  m_history.Undo(1);
  // The undone step may have changed the top item; if it did not, the comparison in
  // UpdateClipboard prevents a needless write.
  UpdateClipboard();
  if (!m_history.CanUndo()) {
    if (CDocument* pDoc = GetDocument()) pDoc->SetModifiedFlag(FALSE);
  }
  ShowMessage("直前の操作を元に戻しました");
}

void CQuilletView::OnUpdateEditUndo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_history.CanUndo()); }

void CQuilletView::OnEditRedo() {
  m_history.Redo(1);
  UpdateClipboard();
  ShowMessage("前の未完了操作を繰り返しました");
}

void CQuilletView::OnUpdateEditRedo(CCmdUI* pCmdUI) { pCmdUI->Enable(m_history.CanRedo()); }

void CQuilletView::OnEditSortAscending() { SortItems(TRUE); }

void CQuilletView::OnEditSortDescending() { SortItems(FALSE); }

void CQuilletView::OnUpdateEditSort(CCmdUI* pCmdUI) { pCmdUI->Enable(GetCount() > 1); }

void CQuilletView::OnEditStopMonitor() {
  // One command both stops and resumes the capture; its check mark shows while the view is out of
  // the viewer chain.
  if (m_clipboardHook.IsHooked())
    m_clipboardHook.LeaveChain();
  else
    JoinChain();
}

void CQuilletView::OnUpdateEditStopMonitor(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_clipboardHook.IsHooked()); }

// ---- Finding ----

void CQuilletView::OnEditFind() {
  // The dialog deletes itself when its window goes, and when it cannot be made.
  CFindReplaceDialog* pDialog = new CFindReplaceDialog;
  if (pDialog->Create(TRUE, nullptr, nullptr, FR_DOWN, this)) m_hFindDialog = pDialog->m_hWnd;
}

void CQuilletView::OnUpdateEditFind(CCmdUI* pCmdUI) { pCmdUI->Enable(!::IsWindow(m_hFindDialog) && GetCount() > 0); }

LRESULT CQuilletView::OnFindReplace(WPARAM, LPARAM lParam) {
  const FINDREPLACEA* pRecord = reinterpret_cast<const FINDREPLACEA*>(lParam);
  // Closing the dialog is no request to search.
  if (pRecord == nullptr || (pRecord->Flags & FR_DIALOGTERM) || pRecord->lpstrFindWhat == nullptr) {
    m_pFindRun.reset();
    return 0;
  }
  m_pFindRun = std::make_unique<FindRun>(pRecord->lpstrFindWhat, m_wndDragList.GetCurSel(), pRecord->Flags);
  FindForDialog();
  return 0;
}

LRESULT CQuilletView::OnFindOn(WPARAM, LPARAM) {
  FindForDialog();
  return 0;
}

void CQuilletView::FindForDialog() {
  if (m_pFindRun == nullptr) return;
  int nFound = FindOn(*m_pFindRun, kFindPart);
  if (nFound == -2) {
    PostMessage(WM_FINDON);
    return;
  }
  m_pFindRun.reset();
  CFrameWnd* pFrame = GetParentFrame();
  if (nFound != -1) {
    m_wndDragList.SetCurSel(nFound);
    CString strMessage;
    strMessage.Format("%d 番目に見つかりました", nFound + 1);
    if (pFrame != nullptr) pFrame->SetMessageText(strMessage);
  } else if (pFrame != nullptr) {
    pFrame->SetMessageText("見つかりませんでした");
  }
}

int CQuilletView::FindText(const CString& text, int nStart, DWORD dwFlags) {
  FindRun run(text, nStart, dwFlags);
  return FindOn(run, static_cast<size_t>(-1));
}

int CQuilletView::FindOn(FindRun& run, size_t nMaxBytes) {
  int nCount = GetCount();
  if (nCount == 0) return -1;
  if (!run.bBegun || run.nChanges != GetChangeCount()) {
    int nStart = run.nStart < 0 || run.nStart >= nCount ? -1 : run.nStart;
    if (run.bDown)
      run.i = (nStart == -1 || nStart == nCount - 1) ? 0 : nStart + 1;
    else
      run.i = (nStart <= 0) ? nCount - 1 : nStart - 1;
    run.nLeft = nCount;
    run.pos = PositionOf(run.i);
    run.nChanges = GetChangeCount();
    run.bBegun = TRUE;
  }
  CString strLossy;
  size_t nBytes = 0;
  CTextsAhead ahead(*m_pList, run.pos, run.bDown);
  for (; run.nLeft > 0; --run.nLeft) {
    if (nBytes >= nMaxBytes) return -2;
    ahead.Next();
    POSITION posItem = run.pos;
    const CString* pItem = run.bDown ? &m_pList->GetNext(run.pos) : &m_pList->GetPrev(run.pos);
    if (const CHistoryText* pLossy = GetLossyTextAt(posItem)) {
      strLossy = pLossy->SearchForm();
      pItem = &strLossy;
    }
    nBytes += static_cast<size_t>(pItem->GetLength()) + 16;
    if (run.search.IsIn(*pItem, static_cast<size_t>(pItem->GetLength()))) return run.i;
    if (run.bDown) {
      if (++run.i == nCount) run.i = 0;
      if (run.pos == nullptr) run.pos = m_pList->GetHeadPosition();
    } else {
      if (--run.i < 0) run.i = nCount - 1;
      if (run.pos == nullptr) run.pos = m_pList->GetTailPosition();
    }
  }
  return -1;
}

// ---- Mouse ----

void CQuilletView::OnContextMenu(CWnd*, CPoint point) {
  if (point.x == -1 && point.y == -1) {
    // From the keyboard: the menu opens below the selected item, which stays selected,
    // or at the list's top-left corner when none is shown.
    CRect rectClient, rectItem;
    GetClientRect(&rectClient);
    int nSel = m_wndDragList.GetCurSel();
    point = rectClient.TopLeft();
    if (nSel != LB_ERR && m_wndDragList.GetItemRect(nSel, &rectItem) != LB_ERR &&
        rectItem.bottom > rectClient.top && rectItem.top < rectClient.bottom)
      point = CPoint(rectItem.left, std::min(rectItem.bottom, rectClient.bottom));
    ClientToScreen(&point);
  } else {
    m_wndDragList.SetCurSel(m_wndDragList.ItemFromPt(point, TRUE));
  }
  CMenu menu;
  if (!menu.LoadMenu(IDR_CONTEXTMENU)) return;
  CMenu* pPopup = menu.GetSubMenu(0);
  // The main window owns the menu: it updates the items' states, and its owner-drawn
  // menus draw them.
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pPopup != nullptr && pMainWnd != nullptr) {
    TPMPARAMS params;
    params.cbSize = sizeof params;
    ::GetWindowRect(::GetDesktopWindow(), &params.rcExclude);
    ::TrackPopupMenuEx(pPopup->m_hMenu, TPM_RIGHTBUTTON, point.x, point.y, pMainWnd->m_hWnd, &params);
  }
  menu.DestroyMenu();
}

void CQuilletView::OnLButtonDblClk(UINT nFlags, CPoint point) {
  BOOL bOutside = TRUE;
  m_wndDragList.ItemFromPoint(point, bOutside);
  if (!bOutside) {
    OnEditCopy();
  } else {
    // A double click beside the items switches the main window between normal and maximized; in
    // another state it is left alone.
    m_wndDragList.SetCurSel(-1);
    if (CWnd* pMainWnd = AfxGetMainWnd()) {
      WINDOWPLACEMENT placement;
      // GetWindowPlacement needs the length filled in beforehand.
      placement.length = sizeof placement;
      pMainWnd->GetWindowPlacement(&placement);
      if (placement.showCmd == SW_SHOWNORMAL)
        pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
      else if (placement.showCmd == SW_SHOWMAXIMIZED)
        pMainWnd->ShowWindow(SW_RESTORE);
    }
  }
  CCmdDragListView::OnLButtonDblClk(nFlags, point);
}

void CQuilletView::OnLButtonDown(UINT nFlags, CPoint point) {
  BOOL bOutside = TRUE;
  m_wndDragList.ItemFromPoint(point, bOutside);
  if (bOutside) {
    m_wndDragList.SetCurSel(-1);
    CWnd* pMainWnd = AfxGetMainWnd();
    // A press beside the items drags the main window as if its caption had been hit. A maximized
    // window is left in place.
    if (pMainWnd != nullptr && !pMainWnd->IsZoomed()) {
      // The caption message takes screen coordinates, while point is in the view's client area.
      CPoint ptScreen = point;
      ClientToScreen(&ptScreen);
      // Kept in a local because the view may be destroyed during the move, and m_hWnd could then
      // no longer be read.
      HWND hWnd = m_hWnd;
      // The move of the window runs inside this call.
      pMainWnd->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(ptScreen.x, ptScreen.y));
      // The handle must still exist and still belong to this object, as a destroyed window's
      // handle can be reused; otherwise no member may be touched.
      if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this) return;
    }
  }
  CCmdDragListView::OnLButtonDown(nFlags, point);
}
