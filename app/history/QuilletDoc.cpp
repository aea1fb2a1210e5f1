/*
 * Creates, opens, saves and recovers a history whose texts lie in the document's view, and keeps
 * the journal in step. New and Open pause the journal while the framework empties the list and
 * reads the file through DeleteContents and Serialize. BeginJournal then records the result as the
 * new base, and the clipboard's text goes in after that, so that it counts as a change on top of
 * the base. Recovery runs the other way: it rebuilds the base and plays the leftover changes onto
 * it.
 */
#include "QuilletDoc.h"

#include "framework/Archive.h"
#include "framework/DocTemplate.h"
#include "framework/FilePaths.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkIds.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"
#include "ole/afxole.h"

#include "../commands/CmdDragListView.h"
#include "../listview/TextTransfer.h"
#include "HistoryJournal.h"

const CString HEADER_TEXT("Quillet version 1.00");

IMPLEMENT_DYNCREATE(CQuilletDoc, CDocument)

namespace {

void ShowMessage(LPCTSTR lpszText) {
  CWnd* pMainWnd = AfxGetMainWnd();
  if (pMainWnd != nullptr && pMainWnd->IsFrameWnd()) static_cast<CFrameWnd*>(pMainWnd)->SetMessageText(lpszText);
}

// The framework's steps of replacing the history (emptying it, reading the file) are no
// changes of the history to the journal.
class CJournalPause {
 public:
  // The journal is looked up once and kept, so that Resume reaches the same one that was paused.
  CJournalPause() : m_pJournal(CHistoryJournal::GetOpen()) {
    if (m_pJournal != nullptr) m_pJournal->Pause();
  }
  ~CJournalPause() {
    if (m_pJournal != nullptr) m_pJournal->Resume();
  }
  CJournalPause(const CJournalPause&) = delete;
  CJournalPause& operator=(const CJournalPause&) = delete;

 private:
  CHistoryJournal* m_pJournal;
};

// Uses the view's list operations, not its editing ones such as InsertText. An index that does not
// fit is tolerated: an insert at 3 into an empty list appends, a delete at 3 does nothing.
void ReplayChange(CDragListView* pView, const journal::Change& change) {
  switch (change.type) {
    case journal::Type::Insert: {
      CString ansi(change.text.data(), static_cast<int>(change.text.size()));
      pView->InsertString(change.nIndex, change.original ? CHistoryText::FromForms(ansi, *change.original)
                                                         : CHistoryText(ansi));
      break;
    }
    case journal::Type::Original:
      if (change.original) pView->SetOriginal(change.nIndex, *change.original);
      break;
    case journal::Type::Delete:
      pView->DeleteString(change.nIndex);
      break;
    case journal::Type::Reset:
      pView->ResetContent();
      break;
    case journal::Type::Sort:
      pView->SortStrings(change.bAscending);
      break;
    default:
      break;
  }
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
      // A count of 0 is how the view writes an empty list, so the file stays readable without a
      // view.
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

void CQuilletDoc::SetModifiedFlag(BOOL bModified) {
  m_bModified = bModified;
  if (CHistoryJournal* pJournal = CHistoryJournal::GetOpen()) pJournal->OnModified(bModified);
}

void CQuilletDoc::DeleteContents() {
  m_nKept = 0;
  if (CCmdDragListView* pView = GetHistoryView()) {
    pView->DeleteAll();
    pView->ClearHistory();
    // Counted after the delete-all, which can be refused. If 3 texts stay and the file adds 5, the
    // list holds 8 and no longer equals the file, so OnOpenDocument has all 8 journaled.
    m_nKept = pView->GetCount();
  }
  CDocument::DeleteContents();
}

void CQuilletDoc::BeginJournal(const CString& strPath, BOOL bListIsFile) {
  CHistoryJournal* pJournal = CHistoryJournal::GetOpen();
  CCmdDragListView* pView = GetHistoryView();
  if (pJournal == nullptr || pView == nullptr) return;
  pJournal->Begin(strPath, bListIsFile);
  // A list that equals its file needs no records, since the base names the file; otherwise each
  // text is recorded as an append, in list order.
  if (const CStringList* pList = bListIsFile ? nullptr : pView->GetList()) {
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr; pList->GetNext(pos))
      pJournal->OnInsert(-1, pView->GetTextAt(pos));
  }
  pView->SetJournal(pJournal);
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
  {
    CJournalPause pause;
    if (!CDocument::OnNewDocument()) return FALSE;
  }
  BeginJournal(CString(), FALSE);
  InsertClipboardText();
  // Last, because inserting the clipboard's text can set the flag; a new history starts unmodified
  // even with that text in it.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CQuilletDoc::OnOpenDocument(LPCTSTR lpszPathName) {
  {
    CJournalPause pause;
    if (!CDocument::OnOpenDocument(lpszPathName)) return FALSE;
  }
  BeginJournal(AfxFullPath(lpszPathName), m_nKept == 0);
  InsertClipboardText();
  return TRUE;
}

BOOL CQuilletDoc::OnSaveDocument(LPCTSTR lpszPathName) {
  if (!CDocument::OnSaveDocument(lpszPathName)) return FALSE;
  // Reached after a successful save: the file now holds the whole list and can be the base. A
  // failed save leaves the journal on its old one.
  BeginJournal(AfxFullPath(lpszPathName), TRUE);
  ShowMessage("ﾌｧｲﾙを保存しました");
  return TRUE;
}

BOOL CQuilletDoc::RecoverHistory(CHistoryJournal& journal) {
  CCmdDragListView* pView = GetHistoryView();
  if (journal.GetLeftover() == nullptr || pView == nullptr) return FALSE;
  // A copy, so that the changes can still be played after the journal has moved on.
  journal::Contents leftover = *journal.GetLeftover();
  CString strPath(leftover.path.data(), static_cast<int>(leftover.path.size()));
  // What the start put in goes without the delete-all's question: nothing of it is lost.
  pView->ResetContent();
  pView->ClearHistory();
  // The framework's own read, without an open's journal and clipboard steps.
  BOOL bBase = !leftover.bFromFile || CDocument::OnOpenDocument(strPath);
  // A path can come with bFromFile unset, when texts were kept at opening: the inserts then hold
  // the whole list, and the file gives just its name.
  if (bBase && !strPath.IsEmpty()) {
    SetPathName(strPath);
  } else {
    m_strPathName.Empty();
    if (CDocTemplate* pTemplate = GetDocTemplate()) pTemplate->SetDefaultTitle(this);
  }
  if (bBase) {
    // The journal holds these changes already, after the same base.
    for (const journal::Change& change : leftover.changes) ReplayChange(pView, change);
    journal.Continue();
    // Connected after the replay, or the changes would be recorded twice.
    pView->SetJournal(&journal);
  } else {
    // The file is gone or unreadable: the changes are played onto an empty, untitled
    // history, which the journal starts over on.
    journal.Continue();
    // Before the replay, unlike above: the new base has none of these changes, so the view must
    // report them as they are played.
    BeginJournal(CString(), FALSE);
    for (const journal::Change& change : leftover.changes) ReplayChange(pView, change);
  }
  InsertClipboardText();
  SetModifiedFlag(TRUE);
  // Posted: a new frame shows its idle text once its loop runs, and this comes after it.
  static const char kRecovered[] = "未保存の履歴を復元しました";
  // The message carries a bare pointer that is read after this function has returned, hence the
  // static text.
  if (CWnd* pMainWnd = AfxGetMainWnd())
    pMainWnd->PostMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(kRecovered));
  return TRUE;
}
