// A document template: one kind of document with the frame and view classes that show
// it, and its strings (resource nIDResource: seven parts separated by '\n').
#pragma once

#include "framework/CmdTarget.h"
#include "framework/Position.h"
#include "framework/String.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 protected:
  CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
               CRuntimeClass* pViewClass);

 public:
  ~CDocTemplate() override = default;

  enum DocStringIndex {
    windowTitle,      // the frame's title (single-document programs)
    docName,          // the root of new documents' titles
    fileNewName,      // the kind's name for File New
    filterName,       // the open dialog's filter text
    filterExt,        // the extension, with its dot
    regFileTypeId,
    regFileTypeName,
  };
  virtual BOOL GetDocString(CString& rString, enum DocStringIndex index) const;

  enum Confidence {
    noAttempt,
    maybeAttemptForeign,
    maybeAttemptNative,
    yesAttemptForeign,
    yesAttemptNative,
    yesAlreadyOpen,
  };
  // How well the file suits this template: yesAlreadyOpen (with the document) when one
  // of its documents has it open, yesAttemptNative when the extension is the template's.
  virtual Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch);

  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  virtual void LoadTemplate();

  virtual CDocument* CreateNewDocument();
  // The frame (with its view) for the document, from the frame class and resource.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual BOOL SaveAllModified();
  virtual void CloseAllDocuments(BOOL bEndSession);
  // NULL for a new document.
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual void SetDefaultTitle(CDocument* pDocument) = 0;

  UINT m_nIDResource;
  CRuntimeClass* m_pDocClass;
  CRuntimeClass* m_pFrameClass;
  CRuntimeClass* m_pViewClass;
  CString m_strDocStrings;
  BOOL m_bAutoDelete;  // the application deletes the template at its end
};
