/*
 * Keeps the list of document templates and spreads the application's file commands over it.
 * Opening a file asks the templates in list order how well they fit, then activates the document
 * already open or lets the best template load it. The order of registration matters: it settles
 * ties, picks the template for File New and orders the filters of the file dialog. File Open asks
 * for a name and hands it to the application object.
 */
#include "framework/DocManager.h"

#include "framework/FileDialog.h"
#include "framework/FrameworkStrings.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FilePaths.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkIds.h"
#include "framework/View.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::~CDocManager() {
  // GetNext moves pos on before the node is removed, so the walk never stands on a deleted node.
  // Templates without m_bAutoDelete are left to their owner.
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos != nullptr) {
    POSITION posTemplate = pos;
    CDocTemplate* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    if (pTemplate->m_bAutoDelete) {
      m_templateList.RemoveAt(posTemplate);
      delete pTemplate;
    }
  }
}

// The strings are loaded here so that filters and extensions are ready for matching and for the
// file dialog. Null is ignored.
void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate == nullptr) return;
  pTemplate->LoadTemplate();
  m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
  return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

// Stops at the first template that answers FALSE, so later templates are not asked; an empty list
// gives TRUE.
BOOL CDocManager::SaveAllModified() {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    if (!GetNextDocTemplate(pos)->SaveAllModified()) return FALSE;
  return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() {
  int nOpen = 0;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    for (POSITION posDoc = pTemplate->GetFirstDocPosition(); posDoc != nullptr;) {
      // Called only to move posDoc on; the document itself is not needed.
      pTemplate->GetNextDoc(posDoc);
      ++nOpen;
    }
  }
  return nOpen;
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) {
  if (lpszFileName == nullptr) return nullptr;
  // A name in quotes, as the shell passes one with spaces.
  CString strName(lpszFileName);
  // Takes out every quote, not just the outer pair; a Windows file name cannot contain one.
  strName.Remove('"');
  CString strPath = AfxFullPath(strName);

  CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
  CDocTemplate* pBestTemplate = nullptr;
  CDocument* pOpenDocument = nullptr;
  for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;) {
    CDocTemplate* pTemplate = GetNextDocTemplate(pos);
    CDocTemplate::Confidence match = pTemplate->MatchDocType(strPath, pOpenDocument);
    // Only a strictly better match replaces the current one, so of two equal templates the one
    // added first is used.
    if (match > bestMatch) {
      bestMatch = match;
      pBestTemplate = pTemplate;
    }
    // The search must stop here, since the next MatchDocType call would set pOpenDocument back to
    // null and lose the document found.
    if (match == CDocTemplate::yesAlreadyOpen) break;
  }
  if (pOpenDocument != nullptr) {
    // The frame is reached through the document's first view; a document without views is returned
    // without activating anything.
    POSITION posView = pOpenDocument->GetFirstViewPosition();
    if (posView != nullptr) {
      CView* pView = pOpenDocument->GetNextView(posView);
      if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->ActivateFrame();
    }
    return pOpenDocument;
  }
  if (pBestTemplate == nullptr) {
    AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
    return nullptr;
  }
  return pBestTemplate->OpenDocumentFile(strPath);
}

// The file dialog with the filters of the templates (the one given, or every one for
// Open), then all files; the default extension is the first template's.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
  CString filter;
  CString defExt;
  // Adds one name and pattern pair. The name "Text Files (*.txt)" with ".txt" gives "Text Files
  // (*.txt)|*.txt|" and, if it is the first, the default extension "txt" without its dot. A
  // template lacking either string is left out.
  auto addTemplate = [&](CDocTemplate* t) {
    CString name, ext;
    if (!t->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
    if (!t->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
    filter += name;
    filter += "|*";
    filter += ext;
    filter += "|";
    if (defExt.IsEmpty()) defExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
  };
  if (pTemplate != nullptr) {
    addTemplate(pTemplate);
  } else {
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos != nullptr) addTemplate(static_cast<CDocTemplate*>(m_templateList.GetNext(pos)));
  }
  CString all;
  AfxLoadFrameworkString(AFX_IDS_ALLFILTER, all);
  filter += all;
  // The double bar marks the end of the filter list.
  filter += "|*.*||";
  CString title;
  AfxLoadFrameworkString(nIDSTitle, title);
  CFileDialog dialog(bOpenFileDialog, defExt.IsEmpty() ? nullptr : static_cast<LPCTSTR>(defExt),
                     fileName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(fileName),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, filter, nullptr);
  // lpstrTitle only points into title, so that string must live until DoModal returns.
  if (!title.IsEmpty()) dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return FALSE;
  // The caller's name changes only when the user confirms.
  fileName = dialog.GetPathName();
  return TRUE;
}

void CDocManager::OnFileNew() {
  if (m_templateList.IsEmpty()) {
    AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return;
  }
  // A null name asks the template for a new, empty document; with several templates the first one
  // is taken.
  static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
  CString strNewName;
  if (!DoPromptFileName(strNewName, AFX_IDS_OPENFILE, 0, TRUE, nullptr)) return;
  // Goes through the application object, not straight to this class's OpenDocumentFile, so that an
  // application's own handling takes part.
  if (CWinApp* pApp = AfxGetApp()) pApp->OpenDocumentFile(strNewName);
}
