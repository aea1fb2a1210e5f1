// The template of a multiple-document program: any number of documents of its type,
// each in a child frame of the MDI frame. Its resource gives the menu and accelerators
// the MDI frame shows while one of its frames is active.
#pragma once

#include "framework/DocTemplate.h"
#include "framework/PtrList.h"

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)

 public:
  CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                    CRuntimeClass* pViewClass);
  ~CMultiDocTemplate() override;

  void LoadTemplate() override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& rPos) const override;
  // A new document (lpszPathName NULL) or the file's, in a frame of its own.
  CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
  // The kind's name with the number of the next untitled document ("Text1", "Text2").
  void SetDefaultTitle(CDocument* pDocument) override;

  HMENU m_hMenuShared;
  HACCEL m_hAccelTable;
  CPtrList m_docList;
  UINT m_nUntitledCount;
};
