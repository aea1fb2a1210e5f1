// The history as a document. It holds no texts of its own: they are the string list
// of its one view, which it writes after the header and reads back. New and Open empty
// the history through the view's undoable delete-all, empty the undo history, and put
// the clipboard's text at the top. When the process has a journal, New, Open and Save
// start it over on the history they leave, and the view tells it every change.
#pragma once

#include "framework/Document.h"

class CCmdDragListView;
class CHistoryJournal;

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

  // Brings back the history that the journal's leftover holds: its file (or an untitled
  // history) with the changes played again, the clipboard's text put on top as at a
  // start, modified, and the user told so. FALSE when there is nothing to bring back.
  BOOL RecoverHistory(CHistoryJournal& journal);

 private:
  CCmdDragListView* GetHistoryView() const;
  // The journal starts over on the history as it now is: the file at strPath (empty:
  // untitled), whose texts the list holds when bListIsFile.
  void BeginJournal(const CString& strPath, BOOL bListIsFile);

  // The texts a refused delete-all left in the list when the contents were last deleted.
  int m_nKept = 0;
};
