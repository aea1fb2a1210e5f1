/*
 * Serves a program that works on one document, remembered in m_pOnlyDoc. OpenDocumentFile reuses
 * that document, or creates it together with a frame, then starts it empty or loads the given path
 * into it. AddDocument and RemoveDocument keep the pointer in step with the base template, and
 * GetFirstDocPosition and GetNextDoc present it as a list of zero or one entries.
 */
#include "framework/SingleDocTemplate.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkStrings.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass,
                                       CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr) {}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  // Removing some other document leaves the remembered one in place.
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  return m_pOnlyDoc != nullptr ? BEFORE_START_POSITION : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  // BEFORE_START_POSITION stands for the one document. rPos is null after the first call, so a
  // caller's loop ends after one pass.
  CDocument* pDoc = rPos == BEFORE_START_POSITION ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return pDoc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strDocName;
  if (!GetDocString(strDocName, docName) || strDocName.IsEmpty())
    AfxLoadFrameworkString(AFX_IDS_UNTITLED, strDocName);
  pDocument->SetTitle(strDocName);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = nullptr;
  CFrameWnd* pFrame = nullptr;
  BOOL bCreated = FALSE;
  if (m_pOnlyDoc != nullptr) {
    pDocument = m_pOnlyDoc;
    // Refusing to save ends the call before the document or its title has been touched.
    if (!pDocument->SaveModified()) return nullptr;
    CWnd* pMainWnd = AfxGetMainWnd();
    // A main window that is not a frame leaves pFrame null, and the block below then makes a new
    // frame for the existing document.
    if (pMainWnd != nullptr && pMainWnd->IsFrameWnd()) pFrame = static_cast<CFrameWnd*>(pMainWnd);
  } else {
    pDocument = CreateNewDocument();
    bCreated = TRUE;
  }
  if (pDocument == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  if (pFrame == nullptr) {
    // The document must outlive a frame that fails halfway.
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;
    pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (pFrame == nullptr) {
      AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      // A reused document stays alive here; one made by this call is deleted.
      if (bCreated) delete pDocument;
      return nullptr;
    }
  }

  if (lpszPathName == nullptr) {
    SetDefaultTitle(pDocument);
    if (!pDocument->OnNewDocument()) {
      // OnNewDocument told the user what failed.
      if (bCreated) pFrame->DestroyWindow();
      return nullptr;
    }
  } else {
    CWaitCursor wait;
    BOOL bWasModified = pDocument->IsModified();
    // Clearing the flag first lets the failure branch tell two cases apart: still clear means the
    // load changed nothing, set means it had begun to change the document.
    pDocument->SetModifiedFlag(FALSE);
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      // OnOpenDocument told the user what failed.
      if (bCreated) {
        pFrame->DestroyWindow();
      } else if (!pDocument->IsModified()) {
        // The file never opened: the document is as it was.
        pDocument->SetModifiedFlag(bWasModified);
      } else {
        // A load that failed halfway emptied the document: start a new one.
        SetDefaultTitle(pDocument);
        pDocument->OnNewDocument();
      }
      return nullptr;
    }
    pDocument->SetPathName(lpszPathName);
  }

  CWinThread* pThread = AfxGetThread();
  // A frame becomes the main window on first creation only, and only if the thread has none yet.
  if (bCreated && pThread != nullptr && pThread->m_pMainWnd == nullptr) pThread->m_pMainWnd = pFrame;
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}
