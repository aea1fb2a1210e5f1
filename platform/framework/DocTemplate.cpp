/*
 * Ties a document class, a frame class and a view class to one resource id, and creates documents
 * and frames from them at run time. The resource string holds the template's texts, which
 * GetDocString picks out by index and MatchDocType uses to judge a file by its extension. New
 * objects are checked against the expected base class before they are used. Saving and closing
 * walk the template's documents through GetFirstDocPosition and GetNextDoc.
 */
#include "framework/DocTemplate.h"

#include "base/winbase.h"
#include "framework/CreateContext.h"
#include "framework/Document.h"
#include "framework/FilePaths.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkStrings.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass),
      m_bAutoDelete(TRUE) {}

// Loads once; strings that are already there are kept.
void CDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// The string is a list of parts separated by newlines, and the index is the part's place; FALSE
// means there is no such part.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
  return AfxExtractSubString(rString, m_strDocStrings, static_cast<int>(index));
}

// An open document with the same path wins over any extension. Documents without a path, not yet
// saved, are passed over. rpDocMatch is reset on every call, so it is null unless yesAlreadyOpen
// is returned.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
    CDocument* pDoc = GetNextDoc(pos);
    if (!pDoc->GetPathName().IsEmpty() && AfxComparePath(pDoc->GetPathName(), lpszPathName)) {
      rpDocMatch = pDoc;
      return yesAlreadyOpen;
    }
  }
  CString strFilterExt;
  if (GetDocString(strFilterExt, filterExt) && !strFilterExt.IsEmpty()) {
    CString strName = AfxGetFileName(lpszPathName);
    int nDot = strName.ReverseFind('.');
    // The dot is part of the comparison and case is not: "REPORT.TXT" has its dot at 6, giving
    // ".TXT", which fits the filter ".txt". A name without a dot gives -1 and counts as foreign.
    if (nDot >= 0 && ::lstrcmpiA(CString(strName.Mid(nDot)), strFilterExt) == 0)
      return yesAttemptNative;
  }
  return yesAttemptForeign;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* pObject = m_pDocClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  // The class comes from run-time data, so the cast below is valid only after this check; an
  // object of another kind is deleted.
  if (!pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
    delete pObject;
    return nullptr;
  }
  CDocument* pDocument = static_cast<CDocument*>(pObject);
  AddDocument(pDocument);
  return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pFrameClass == nullptr) return nullptr;
  // The context is a local that the frame gets by pointer, so it can be used only while LoadFrame
  // runs.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  CObject* pObject = m_pFrameClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  if (!pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
    delete pObject;
    return nullptr;
  }
  CFrameWnd* pFrame = static_cast<CFrameWnd*>(pObject);
  // A frame that fails to load deletes itself as its window goes.
  if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
    return nullptr;
  return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified answers FALSE; the rest are not asked.
BOOL CDocTemplate::SaveAllModified() {
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;)
    if (!GetNextDoc(pos)->SaveModified()) return FALSE;
  return TRUE;
}

// GetNextDoc moves pos on before OnCloseDocument runs, because closing may take the document out
// of the list being walked.
void CDocTemplate::CloseAllDocuments(BOOL) {
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) GetNextDoc(pos)->OnCloseDocument();
}
