#include "QuilletDoc.h"

#include "framework/Archive.h"
#include "framework/FrameWnd.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "ole/afxole.h"

#include "../commands/CmdDragListView.h"
#include "../listview/TextTransfer.h"

const CString HEADER_TEXT("Quillet version 1.00");

IMPLEMENT_DYNCREATE(CQuilletDoc, CDocument)

namespace {

void ShowMessage(LPCTSTR lpszText) {
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pMainWnd != nullptr && pMainWnd->IsFrameWnd()) static_cast<CFrameWnd*>(pMainWnd)->SetMessageText(lpszText);
}

}  // namespace

CQuilletDoc::CQuilletDoc() = default;

CCmdDragListView* CQuilletDoc::GetHistoryView() const {
  POSITION pos = GetFirstViewPosition();
  if (pos == nullptr) return nullptr;
  CView* pView = GetNextView(pos);
  return pView->IsKindOf(RUNTIME_CLASS(CCmdDragListView)) ? static_cast<CCmdDragListView*>(pView) : nullptr;
}

void CQuilletDoc::Serialize(CArchive& ar) {
  CCmdDragListView* pView = GetHistoryView();
  if (ar.IsStoring()) {
    ar << HEADER_TEXT;
    {
      CWaitCursor wait;
      if (pView != nullptr)
        pView->Serialize(ar);
      else
        ar.WriteCount(0);
    }
  } else {
    // Files of other versions of the format mark read alike.
    CString strHeader;
    ar >> strHeader;
    {
      CWaitCursor wait;
      if (pView != nullptr) pView->Serialize(ar);
    }
    ShowMessage("ﾌｧｲﾙを読み込みました");
  }
}

BOOL CQuilletDoc::IsModified() { return m_bModified; }

void CQuilletDoc::SetModifiedFlag(BOOL bModified) { m_bModified = bModified; }

void CQuilletDoc::DeleteContents() {
  if (CCmdDragListView* pView = GetHistoryView()) {
    pView->DeleteAll();
    pView->ClearHistory();
  }
  CDocument::DeleteContents();
}

void CQuilletDoc::InsertClipboardText() {
  COleDataObject data;
  data.AttachClipboard();
  CHistoryText text;
  CCmdDragListView* pView = GetHistoryView();
  if (GetTextFromData(&data, text) && !text.IsEmpty() && pView != nullptr) pView->InsertText(0, text);
  data.Release();
}

BOOL CQuilletDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  InsertClipboardText();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CQuilletDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
  InsertClipboardText();
  return TRUE;
}

BOOL CQuilletDoc::OnSaveDocument(LPCTSTR lpszPathName) {
  if (!CDocument::OnSaveDocument(lpszPathName)) return FALSE;
  ShowMessage("ﾌｧｲﾙを保存しました");
  return TRUE;
}
