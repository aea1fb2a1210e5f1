// The history as a document. It holds no texts of its own: they are the string list
// of its one view, which it writes after the header and reads back. New and Open empty
// the history through the view's undoable delete-all, empty the undo history, and put
// the clipboard's text at the top.
#pragma once

#include "framework/Document.h"

class CCmdDragListView;

// The format mark at the start of every history file.
extern const CString HEADER_TEXT;

class CQuilletDoc : public CDocument {
  DECLARE_DYNCREATE(CQuilletDoc)

 public:
  CQuilletDoc();

  void Serialize(CArchive& ar) override;
  BOOL IsModified() override;
  void SetModifiedFlag(BOOL bModified = TRUE) override;
  void DeleteContents() override;
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
  // Tells the user that the file was saved once it really is, in its place.
  BOOL OnSaveDocument(LPCTSTR lpszPathName) override;

  // The clipboard's text at the top of the history, unless the history has it already
  // (then that item is only selected) or the clipboard holds no text.
  void InsertClipboardText();

 private:
  CCmdDragListView* GetHistoryView() const;
};
