/*
 * Keeps the list of open documents and builds a document together with its frame, either new or
 * from a file. OpenDocumentFile creates both first, then fills the document, and updates the views
 * last, when there is data to show. Who deletes the document on failure depends on how far this
 * got. The untitled counter feeds the default titles and moves on after a successful new document.
 */
#include "framework/MultiDocTemplate.h"

#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkStrings.h"
#include "framework/ModuleChain.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass),
      m_hMenuShared(nullptr),
      m_hAccelTable(nullptr),
      m_nUntitledCount(0) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // The menu belongs to the template; the bar may show it no longer once it is gone.
  if (m_hMenuShared != nullptr) ::DestroyMenu(m_hMenuShared);
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  // A second call keeps the loaded menu instead of leaking it. If no menu was found, the handle is
  // still NULL and the next call tries again.
  if (m_nIDResource == 0 || m_hMenuShared != nullptr) return;
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), RT_MENU);
  m_hMenuShared = ::LoadMenuA(hInst, MAKEINTRESOURCE(m_nIDResource));
  // Looked up separately, since the accelerators may sit in another module than the menu.
  hInst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), RT_ACCELERATOR);
  m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCE(m_nIDResource));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  // A document that is not in the list is passed over.
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }

// Returns the document at rPos and moves rPos on, so a loop can close the returned document
// without losing its place.
CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString strDocName;
  if (!GetDocString(strDocName, docName) || strDocName.IsEmpty())
    AfxLoadFrameworkString(AFX_IDS_UNTITLED, strDocName);
  CString strNumber;
  // With a count of 0 the name "Text" gives "Text1". The count is not changed here, so a new
  // document that fails leaves its number to the next one.
  strNumber.Format("%u", m_nUntitledCount + 1);
  pDocument->SetTitle(strDocName + strNumber);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* pDocument = CreateNewDocument();
  if (pDocument == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // The document must outlive a frame that fails halfway.
  BOOL bAutoDelete = pDocument->m_bAutoDelete;
  // While the frame is being made, a view destroyed on failure must not delete the document, as
  // the code below still uses the pointer.
  pDocument->m_bAutoDelete = FALSE;
  CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
  pDocument->m_bAutoDelete = bAutoDelete;
  if (pFrame == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    // No frame is left to take the document along, so it is deleted directly.
    delete pDocument;
    return nullptr;
  }
  if (lpszPathName == nullptr) {
    // The title is set before OnNewDocument, so an override can still replace it.
    SetDefaultTitle(pDocument);
    if (!pDocument->OnNewDocument()) {
      // OnNewDocument told the user what failed; the frame takes the document along.
      pFrame->DestroyWindow();
      return nullptr;
    }
    ++m_nUntitledCount;
  } else {
    CWaitCursor wait;
    if (!pDocument->OnOpenDocument(lpszPathName)) {
      pFrame->DestroyWindow();
      return nullptr;
    }
    // The path is recorded after a successful load, so a failed file never becomes the document's
    // name here.
    pDocument->SetPathName(lpszPathName);
  }
  InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
  return pDocument;
}
