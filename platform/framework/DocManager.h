// The application's document templates, and the commands that go to all of them.
#pragma once

#include "framework/Object.h"
#include "framework/PtrList.h"
#include "framework/String.h"

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
  DECLARE_DYNAMIC(CDocManager)

 public:
  CDocManager() = default;
  // Deletes the templates that delete themselves (m_bAutoDelete).
  ~CDocManager() override;

  virtual void AddDocTemplate(CDocTemplate* pTemplate);
  virtual POSITION GetFirstDocTemplatePosition() const;
  virtual CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  virtual int GetOpenDocumentCount();
  // The already open document of that file is activated; else the template that fits
  // the file best opens it. NULL when it does not open.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  // Asks for a file name with the open or save dialog. The platform has no such dialog
  // yet, so the question always ends as if the user cancelled it.
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                BOOL bOpenFileDialog, CDocTemplate* pTemplate);
  virtual void OnFileNew();
  virtual void OnFileOpen();

  CPtrList m_templateList;
};
