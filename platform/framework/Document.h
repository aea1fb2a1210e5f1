// A document: the data a program shows in its views and keeps in a file. It reads and
// writes itself through Serialize, knows whether it has unsaved changes, and names its
// file and title.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/PtrList.h"
#include "framework/String.h"

class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  // Leaves its template, and detaches its remaining views.
  ~CDocument() override;

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR lpszTitle);
  const CString& GetPathName() const { return m_strPathName; }
  // Stores the full path, takes the file's name as the title and, with bAddToMRU, puts
  // the file first in the recent-file list.
  virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  virtual POSITION GetFirstViewPosition() const;
  virtual CView* GetNextView(POSITION& rPosition) const;
  void AddView(CView* pView);
  void RemoveView(CView* pView);
  // OnUpdate of every view except the sender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

  virtual void DeleteContents();
  virtual BOOL OnNewDocument();
  // Reads the file through Serialize; on failure the contents are deleted and the user
  // told why.
  virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
  // Writes a temporary file beside the target through Serialize and puts it in the
  // target's place: a failed save leaves the old file whole and the document modified.
  virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
  // Closes the document's frames and deletes the document (with m_bAutoDelete).
  virtual void OnCloseDocument();
  virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                       UINT nIDPDefault);
  virtual CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
  virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // Asks whether to save the changes (Yes saves, No drops them, Cancel keeps the
  // document); TRUE to go on.
  virtual BOOL SaveModified();
  virtual void PreCloseFrame(CFrameWnd* pFrame);
  virtual void OnChangedViewList();
  virtual void UpdateFrameCounts();
  // A menu and accelerators of the document's own for an MDI frame while one of its
  // frames is active; NULL keeps its template's.
  virtual HMENU GetDefaultMenu();
  virtual HACCEL GetDefaultAccelerator();
  // Saves under lpszPathName, or asks for a name when it is NULL; bReplace makes the new
  // name the document's.
  virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
  // Saves under the document's name, asking for one for an untitled or read-only file.
  virtual BOOL DoFileSave();

  // Commands go to the document, then to its template.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  CString m_strTitle;
  CString m_strPathName;
  CDocTemplate* m_pDocTemplate;
  CPtrList m_viewList;
  BOOL m_bModified;
  BOOL m_bAutoDelete;  // deleted when its last view goes
  BOOL m_bEmbedded;

  afx_msg void OnFileClose();
  afx_msg void OnFileSave();
  afx_msg void OnFileSaveAs();

 protected:
  DECLARE_MESSAGE_MAP()
};
