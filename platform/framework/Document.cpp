/*
 * Ties a document's views, path and modified state together and carries its data to and from a
 * file. Loading and saving take the same route: GetFile opens the file, an archive over it goes to
 * Serialize, and ReleaseFile closes or aborts it, with failures turned into a message. The save
 * commands and the question asked on closing meet in DoSave. The view list governs the document's
 * life: with m_bAutoDelete set, the loss of the last view leads through OnCloseDocument to
 * deletion, so a caller of RemoveView must not count on the document afterwards.
 */
#include "framework/Document.h"

#include "framework/Archive.h"
#include "framework/ArchiveException.h"
#include "framework/DocTemplate.h"
#include "framework/FileException.h"
#include "framework/FilePaths.h"
#include "framework/FrameWnd.h"
#include "framework/FrameworkStrings.h"
#include "framework/MirrorFile.h"
#include "framework/UserException.h"
#include "framework/View.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// A document's file is read and written in large pieces: a large one then takes a few
// thousand calls of the system, not a few tens of thousands.
const int kArchiveBuffer = 64 * 1024;

}  // namespace

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument()
    : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE) {}

// The views are unhooked directly, not through RemoveView, which would reach OnCloseDocument and
// delete the document a second time.
CDocument::~CDocument() {
  while (!m_viewList.IsEmpty()) static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = AfxFullPath(lpszPathName);
  m_bEmbedded = FALSE;
  // The title comes from the stored path, and SetTitle also refreshes the frames' titles.
  SetTitle(AfxGetFileTitle(m_strPathName));
  if (bAddToMRU) {
    if (CWinApp* pApp = AfxGetApp()) pApp->AddToRecentFileList(m_strPathName);
  }
}

POSITION CDocument::GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }

// Moves rPosition on before returning; it is NULL after the last view, which ends the callers'
// loops.
CView* CDocument::GetNextView(POSITION& rPosition) const {
  return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
  // A view belongs to one document at a time: one that is already attached is ignored and must
  // first leave its document through RemoveView.
  if (pView == nullptr || pView->m_pDocument != nullptr) return;
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  if (pView == nullptr || pView->m_pDocument != this) return;
  if (POSITION pos = m_viewList.Find(pView)) m_viewList.RemoveAt(pos);
  // Cleared before the call below, which may delete this document; nothing after that call touches
  // a member.
  pView->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // A document lives as long as something shows it.
  if (m_bAutoDelete && m_viewList.IsEmpty()) {
    // The object may be gone on return, so the titles must not be updated after this.
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
  // Number the frames that show this document; the only one gets no number.
  CPtrList frames;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    if (pView->m_hWnd == nullptr || !pView->IsWindowVisible()) continue;
    CFrameWnd* pFrame = pView->GetParentFrame();
    // Several views can share a frame, as in a splitter; the search counts such a frame once.
    if (pFrame != nullptr && frames.Find(pFrame) == nullptr) frames.AddTail(pFrame);
  }
  int nFrame = 1;
  for (POSITION pos = frames.GetHeadPosition(); pos != nullptr;) {
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
    // Numbering needs the total, hence the separate collecting pass: three frames get 1, 2 and 3,
    // a single one gets 0.
    pFrame->m_nWindow = frames.GetCount() == 1 ? 0 : nFrame++;
    pFrame->OnUpdateFrameTitle(TRUE);
  }
}

HMENU CDocument::GetDefaultMenu() { return nullptr; }

HACCEL CDocument::GetDefaultAccelerator() { return nullptr; }

// The sender is skipped because it already shows its own change; a NULL pSender reaches each view.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
  }
}

// A derived class empties its data here. It runs for a new document, before a load, after a failed
// load and on closing, so it must cope with data that is already empty.
void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  // Without a path, the first save asks for a name.
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

// The caller owns the returned file and gives it back through ReleaseFile. On failure the result
// is NULL and the cause is in pError.
CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  CMirrorFile* pFile = new CMirrorFile;
  if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
    delete pFile;
    return nullptr;
  }
  return pFile;
}

// The file object is deleted on each way out, even when Close throws, so the caller's pointer is
// dead whether or not this returns normally.
void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
  if (bAbort) {
    pFile->Abort();
  } else {
    try {
      pFile->Close();
    } catch (CException*) {
      delete pFile;
      throw;
    }
  }
  delete pFile;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFileException fe;
  CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
  if (pFile == nullptr) {
    ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    return FALSE;
  }
  // Comes after the file has been opened, so a file that cannot be opened leaves the present
  // contents in place.
  DeleteContents();
  // Modified while it loads: a load that fails halfway leaves a changed document.
  SetModifiedFlag();
  try {
    CWaitCursor wait;
    {
      // The inner block destroys the archive before its file is released. bNoFlushOnDelete keeps
      // the destructor from flushing while an exception unwinds; the explicit Close does that work
      // on success.
      CArchive loadArchive(pFile, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBuffer);
      loadArchive.m_pDocument = this;
      // An empty file loads as an empty document; reading from it would end in an end-of-file
      // exception.
      if (pFile->GetLength() != 0) Serialize(loadArchive);
      loadArchive.Close();
    }
    CFile* pRead = pFile;
    // Cleared before the release, because ReleaseFile deletes the file even when it throws; the
    // handler would otherwise release it a second time.
    pFile = nullptr;
    ReleaseFile(pRead, FALSE);
  } catch (CException* e) {
    if (pFile != nullptr) ReleaseFile(pFile, TRUE);
    // Drops what was read before the failure, so no half-loaded data stays behind.
    DeleteContents();
    ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
    e->Delete();
    return FALSE;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  CFileException fe;
  CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
  if (pFile == nullptr) {
    ReportSaveLoadException(lpszPathName, &fe, TRUE, AFX_IDP_INVALID_FILENAME);
    return FALSE;
  }
  try {
    CWaitCursor wait;
    {
      CArchive saveArchive(pFile, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBuffer);
      saveArchive.m_pDocument = this;
      Serialize(saveArchive);
      saveArchive.Close();
    }
    CFile* pWritten = pFile;
    pFile = nullptr;
    // Closing can still fail, for example on a full disk, so it stays inside the try block and
    // ahead of clearing the modified flag.
    ReleaseFile(pWritten, FALSE);
  } catch (CException* e) {
    if (pFile != nullptr) ReleaseFile(pFile, TRUE);
    ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
    e->Delete();
    // The document is still marked as modified, so closing it asks again.
    return FALSE;
  } catch (...) {
    // Whatever else ends the save takes the temporary file with it.
    if (pFile != nullptr) ReleaseFile(pFile, TRUE);
    throw;
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

// Does not free the exception: the callers pass either a local object or one they delete
// themselves. Causes without a case below keep the default message.
void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving,
                                        UINT nIDPDefault) {
  UINT nIDP = nIDPDefault;
  if (e != nullptr) {
    // A user exception was reported where it was raised.
    if (e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
    if (e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
      switch (static_cast<CArchiveException*>(e)->m_cause) {
        case CArchiveException::badSchema:
        case CArchiveException::badClass:
        case CArchiveException::badIndex:
        case CArchiveException::endOfFile:
          nIDP = AFX_IDP_FAILED_INVALID_FORMAT;
          break;
      }
    } else if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
      switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
          nIDP = AFX_IDP_FAILED_INVALID_PATH;
          break;
        case CFileException::diskFull:
          nIDP = AFX_IDP_FAILED_DISK_FULL;
          break;
        case CFileException::accessDenied:
          // The same cause needs two messages: the file could not be written when saving, or not
          // read when opening.
          nIDP = bSaving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
          break;
      }
    }
  }
  CString strPrompt;
  AfxFormatString1(strPrompt, nIDP, AfxGetFileTitle(lpszPathName));
  AfxMessageBox(strPrompt, MB_ICONEXCLAMATION, nIDP);
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg) {
  // Another frame on the document keeps it open: nothing to ask.
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    CFrameWnd* pFrame = pView->GetParentFrame();
    // With two frames on the document, closing the first asks nothing and closing the second
    // reaches SaveModified. A view without a parent frame does not count.
    if (pFrame != nullptr && pFrame != pFrameArg) return TRUE;
  }
  return SaveModified();
}

// TRUE lets the caller go on: nothing was changed, the user declined to save, or the save worked.
// Cancel and a failed save both give FALSE, which keeps the document open.
BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  CString strName;
  if (m_strPathName.IsEmpty()) {
    strName = m_strTitle;
    if (strName.IsEmpty()) AfxLoadFrameworkString(AFX_IDS_UNTITLED, strName);
  } else {
    strName = AfxGetFileTitle(m_strPathName);
  }
  CString strPrompt;
  AfxFormatString1(strPrompt, AFX_IDP_ASK_TO_SAVE, strName);
  switch (AfxMessageBox(strPrompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      return TRUE;
  }
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::DoFileSave() {
  // A file that is read-only or gone (its attributes unreadable) gets a new name.
  DWORD dwAttrib = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES
                                           : ::GetFileAttributesA(m_strPathName);
  // A document without a path was given the same invalid value above, so it also ends up at the
  // prompt.
  if (dwAttrib == INVALID_FILE_ATTRIBUTES || (dwAttrib & FILE_ATTRIBUTE_READONLY)) return DoSave(nullptr);
  return DoSave(m_strPathName);
}

// A NULL or empty path asks for a name. With bReplace FALSE the file is written as a copy, and the
// document keeps its own path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  CString strNewName = lpszPathName != nullptr ? lpszPathName : "";
  if (strNewName.IsEmpty()) {
    CDocTemplate* pTemplate = GetDocTemplate();
    strNewName = m_strPathName;
    if (bReplace && strNewName.IsEmpty()) {
      // A name from the title, cut before the first character a file name cannot hold,
      // with the template's extension.
      strNewName = m_strTitle;
      // The title "Report #2" is cut at the space, index 6, to "Report"; with the extension ".txt"
      // the proposed name is "Report.txt".
      int nBad = strNewName.FindOneOf(" #%;/\\");
      if (nBad != -1) strNewName = strNewName.Left(nBad);
      CString strExt;
      if (pTemplate != nullptr && pTemplate->GetDocString(strExt, CDocTemplate::filterExt) &&
          !strExt.IsEmpty())
        strNewName += strExt;
    }
    CWinApp* pApp = AfxGetApp();
    // Leaving the prompt without a name ends the save with FALSE, which SaveModified passes on to
    // stop a close.
    if (pApp == nullptr ||
        !pApp->DoPromptFileName(strNewName, bReplace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY, 0,
                                FALSE, pTemplate))
      return FALSE;
  }
  CWaitCursor wait;
  if (!OnSaveDocument(strNewName)) return FALSE;
  // The new path is taken after the file has been written, so a failed save leaves the old one in
  // force.
  if (bReplace) SetPathName(strNewName);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // The last frame's destruction must not delete the document under us.
  BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  // The head is fetched afresh each time, because destroying one frame may remove several views
  // and a kept position would go stale.
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame == nullptr) {
      RemoveView(pView);
      continue;
    }
    PreCloseFrame(pFrame);
    pFrame->DestroyWindow();
  }
  m_bAutoDelete = bAutoDelete;
  DeleteContents();
  // Comes last, as no member may be used after it; callers must treat the document as gone.
  if (m_bAutoDelete) delete this;
}

// The document's own handlers come first, then the template's. FALSE tells the sender that neither
// took the command.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
