/*
 * Shows a document's text in an edit control, filled once at the initial update, and answers the
 * edit and stamp commands with messages to that control.
 */
#include "TextView.h"

#include "TextDoc.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CTextView, CCtrlView)

BEGIN_MESSAGE_MAP(CTextView, CCtrlView)
  ON_COMMAND(ID_EDIT_CUT, OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
  ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
  ON_COMMAND(ID_MEMO_STAMP, OnMemoStamp)
END_MESSAGE_MAP()

CTextView::CTextView() : CCtrlView("EDIT", AFX_WS_DEFAULT_VIEW | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL) {}

void CTextView::OnInitialUpdate() {
  auto* pDoc = static_cast<CTextDoc*>(GetDocument());
  SetWindowText(pDoc->m_strText);
}

void CTextView::OnMemoStamp() {
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  CString strStamp;
  strStamp.Format("%04u/%02u/%02u %02u:%02u\r\n", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute);
  // Replaces the selection, or inserts at the caret when nothing is selected; TRUE lets the user
  // undo it.
  SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strStamp)));
}
