#include "framework/WinApp.h"

#include <cstdlib>
#include <cstring>

#include "base/mbstring.h"
#include "framework/CmdUI.h"
#include "framework/CommandLineInfo.h"
#include "framework/DocManager.h"
#include "framework/DocTemplate.h"
#include "framework/FilePaths.h"
#include "framework/FrameworkStrings.h"
#include "framework/HandleMap.h"
#include "framework/ModuleChain.h"
#include "framework/RecentFileList.h"
#include "framework/ThreadState.h"
#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = nullptr;

const char kFileSection[] = "Recent File List";
const char kFileEntry[] = "File%d";

// Null stays null rather than becoming an empty string, because AfxWinInit takes a null name as
// one still to be filled in.
char* DuplicateString(LPCTSTR lpsz) { return lpsz != nullptr ? ::strdup(lpsz) : nullptr; }

// Frees the old string before copying the new one, so the field must hold null or a malloc'ed
// string, and lpszValue must not point into the field's old string. A null value just clears the
// field.
void ReplaceString(LPCTSTR& lpszField, LPCTSTR lpszValue) {
  std::free(const_cast<char*>(lpszField));
  lpszField = DuplicateString(lpszValue);
}

}  // namespace

// OnFileNew and OnFileOpen are not bound here; a program that wants them adds entries to its own
// map.
BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
  ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(DuplicateString(lpszAppName)),
      m_hInstance(nullptr),
      m_hPrevInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszExeName(nullptr),
      m_pszHelpFilePath(nullptr),
      m_pszProfileName(nullptr),
      m_pszRegistryKey(nullptr),
      m_pDocManager(nullptr),
      m_bHelpMode(FALSE),
      m_pRecentFileList(nullptr),
      m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(nullptr) {
  g_pApp = this;
  // The application is the framework thread of the thread that makes it.
  AfxGetThreadState()->m_pCurrentWinThread = this;
  m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp() {
  delete m_pDocManager;
  delete m_pRecentFileList;
  for (LPCTSTR* ppsz : {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszProfileName,
                        &m_pszRegistryKey})
    ReplaceString(*ppsz, nullptr);
  std::free(m_lpCmdLine);
  // An object constructed later replaces g_pApp, so an older one must not clear the pointer when
  // it goes.
  if (g_pApp == this) g_pApp = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

// The exit code is the wParam of the thread's current message; for WM_QUIT that is the value given
// when quitting was requested. AfxWinMain also calls this when InitInstance fails, so it must work
// without the loop having run.
int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run() {
  // Without a main window the loop would never end.
  if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
  // The first call updates the user interface, the second frees temporary objects.
  if (lCount <= 1) CWinThread::OnIdle(lCount);
  // Count 0 returns TRUE to ask for another call; count 1 returns FALSE, which ends the idle work
  // until it starts again. The base class's result is not used.
  return lCount < 1;
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
  // A question or refusal without an icon of its own gets the exclamation mark.
  if ((nType & MB_ICONMASK) == 0) {
    // The types not listed, such as MB_RETRYCANCEL and MB_ABORTRETRYIGNORE, stay without an icon.
    switch (nType & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
      case MB_YESNO:
      case MB_YESNOCANCEL:
        nType |= MB_ICONEXCLAMATION;
        break;
    }
  }
  // The box belongs to the window the user works in: a dialog open over the main
  // window is disabled while it is up, not left to be clicked behind it.
  CWnd* pMainWnd = AfxGetMainWnd();
  // GetLastActivePopup returns the main window itself when it has no active popup. Without a main
  // window the box has no owner.
  HWND hWndOwner = pMainWnd != nullptr ? ::GetLastActivePopup(pMainWnd->m_hWnd) : nullptr;
  return ::MessageBoxA(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

// Takes 1 to begin, -1 to end and 0 to show the cursor again. Only the step from 0 to 1 saves the
// previous cursor: with two nested calls the second finds the wait cursor already showing, and
// saving that would lose the real one. The counts then run 1, 2, 1, 0, and the saved cursor
// returns at the last step.
void CWinApp::DoWaitCursor(int nCode) {
  m_nWaitCursorCount += nCode;
  if (m_nWaitCursorCount > 0) {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (nCode > 0 && m_nWaitCursorCount == 1) m_hcurWaitCursorRestore = hcurPrev;
  } else {
    // Clamps the count after an unmatched -1, so that the next 1 again counts as the outermost
    // call.
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
  }
}

// ---- Settings ----

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  // Room for the longest int: "-2147483648" is 11 characters and a zero byte.
  char szValue[16];
  ::wsprintfA(szValue, "%d", nValue);
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, szValue, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  if (lpszDefault == nullptr) lpszDefault = "";
  // Grow until the value fits: a full buffer comes back as its size less one.
  for (DWORD dwSize = 4096;; dwSize *= 2) {
    CString strValue;
    DWORD dwLen = ::GetPrivateProfileStringA(lpszSection, lpszEntry, lpszDefault,
                                             strValue.GetBuffer(static_cast<int>(dwSize)), dwSize,
                                             m_pszProfileName);
    strValue.ReleaseBuffer(static_cast<int>(dwLen));
    // A length of 4095 from a 4096-byte buffer may mean a cut value, so 8192 is tried next; 4094
    // or less is complete. At 16777216 bytes the loop gives up growing and returns what it has.
    if (dwLen < dwSize - 1 || dwSize >= (1u << 24)) return strValue;
  }
}

// By the Windows rule, a null lpszValue deletes the entry and a null lpszEntry deletes the whole
// section.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) { ReplaceString(m_pszRegistryKey, lpszRegistryKey); }

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  // With 0 no list is made, and the recent-file functions treat a null list as the feature being
  // off. A second call with a larger number replaces the list without writing the old one first.
  if (nMaxMRU == 0) return;
  delete m_pRecentFileList;
  m_pRecentFileList = new CRecentFileList(0, kFileSection, kFileEntry, static_cast<int>(nMaxMRU));
  m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
}

// ---- Documents ----

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
  m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_pDocManager != nullptr ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

// Needs a non-null position from GetFirstDocTemplatePosition, which also proves that the document
// manager exists.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const {
  return m_pDocManager->GetNextDocTemplate(pos);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_pDocManager != nullptr ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}

// Without a document manager there is nothing to save, so the answer is TRUE and the caller may go
// on.
BOOL CWinApp::SaveAllModified() {
  return m_pDocManager == nullptr || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                               BOOL bOpenFileDialog, CDocTemplate* pTemplate) {
  if (m_pDocManager == nullptr) return FALSE;
  return m_pDocManager->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

void CWinApp::OnFileNew() {
  if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
  if (m_pDocManager != nullptr) m_pDocManager->OnFileOpen();
}

// Asks the main window to close instead of ending the loop here, so its WM_CLOSE handling decides
// whether the program really ends.
void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  if (m_pRecentFileList == nullptr)
    pCmdUI->Enable(FALSE);
  else
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

// The command's distance from ID_FILE_MRU_FILE1 is the list index. With a list of four, the fifth
// command gives index 4 and is refused. FALSE leaves the command unhandled; TRUE means it was
// handled, even if the file did not open.
BOOL CWinApp::OnOpenRecentFile(UINT nID) {
  if (m_pRecentFileList == nullptr) return FALSE;
  int nIndex = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize()) return FALSE;
  // Holding the path in a string of its own keeps it valid if the list changes while the file
  // opens.
  CString strPath = (*m_pRecentFileList)[nIndex];
  if (strPath.IsEmpty()) return FALSE;
  // A file that no longer opens leaves the list.
  if (OpenDocumentFile(strPath) == nullptr) m_pRecentFileList->Remove(nIndex);
  return TRUE;
}

// ---- Command line ----

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  for (size_t i = 0; i < m_arguments.size(); ++i) {
    LPCTSTR lpszParam = m_arguments[i];
    BOOL bFlag = FALSE;
    BOOL bLast = i + 1 == m_arguments.size();
    // A '-' always marks a flag, but a '/' does so only before a known flag name, since a full
    // path may also start with '/'. Only one mark is removed, so "--x" is passed on as the flag
    // "-x".
    if (lpszParam[0] == '-' || (lpszParam[0] == '/' && CCommandLineInfo::IsFlagName(lpszParam + 1))) {
      bFlag = TRUE;
      ++lpszParam;
    }
    rCmdInfo.ParseParam(lpszParam, bFlag, bLast);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The program's own ID_FILE_NEW handler makes the document when it has one.
      if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr)) OnFileNew();
      // Neither way of making the document reports success here, so the presence of a main window
      // stands for it.
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
    default:
      // Printing, DDE and unregistering are not part of this framework.
      return FALSE;
  }
}

// ---- Resources ----

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
  // The search is for RT_GROUP_CURSOR because a cursor's name belongs to its group, from which
  // LoadCursorA picks the image. Icons work the same way.
  return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const {
  // A null module selects the system's predefined cursors.
  return ::LoadCursorA(nullptr, lpszCursorName);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
  return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }

void CWinApp::HideApplication() {
  if (m_pMainWnd == nullptr) return;
  m_pMainWnd->ShowWindow(SW_HIDE);
  // Hiding a window does not hide the windows it owns, so they need a call of their own.
  m_pMainWnd->ShowOwnedPopups(FALSE);
}

// ---- Global functions ----

CWinApp* AfxGetApp() { return g_pApp; }

LPCTSTR AfxGetAppName() { return g_pApp != nullptr ? g_pApp->m_pszAppName : ""; }

BOOL AfxWinInit(int argc, char** argv, int nCmdShow) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return FALSE;
  pApp->m_hInstance = ::GetModuleHandleA(nullptr);
  pApp->m_nCmdShow = nCmdShow;

  // The system hands the arguments over in UTF-8; the program works in its code page.
  pApp->m_arguments.clear();
  CString strCmdLine;
  for (int i = 1; i < argc; ++i) {
    std::string strArg = mbcs::AnsiFromUtf8(argv[i]);
    pApp->m_arguments.emplace_back(strArg.c_str(), static_cast<int>(strArg.size()));
    if (i > 1) strCmdLine += ' ';
    bool bQuote = strArg.find(' ') != std::string::npos;
    if (bQuote) strCmdLine += '"';
    strCmdLine += pApp->m_arguments.back();
    if (bQuote) strCmdLine += '"';
  }
  std::free(pApp->m_lpCmdLine);
  pApp->m_lpCmdLine = DuplicateString(strCmdLine);

  // The program's names come from its file: "Quillet" of ".../Quillet".
  CString strModule;
  AfxGetModuleFileName(nullptr, strModule);
  CString strExeName = AfxGetFileName(strModule);
  int nDot = strExeName.ReverseFind('.');
  if (nDot > 0) strExeName = strExeName.Left(nDot);
  if (pApp->m_pszExeName == nullptr) ReplaceString(pApp->m_pszExeName, strExeName);
  if (pApp->m_pszAppName == nullptr) {
    CString strTitle;
    if (!strTitle.LoadString(AFX_IDS_APP_TITLE)) strTitle = strExeName;
    ReplaceString(pApp->m_pszAppName, strTitle);
  }
  if (pApp->m_pszHelpFilePath == nullptr) {
    CString strHelp = strModule.Left(AfxFileNameOffset(strModule)) + strExeName + ".HLP";
    ReplaceString(pApp->m_pszHelpFilePath, strHelp);
  }
  if (pApp->m_pszProfileName == nullptr) ReplaceString(pApp->m_pszProfileName, strExeName + ".INI");
  return TRUE;
}

// Returns -1 if there is no application object or if AfxWinInit or InitApplication fails;
// otherwise the code comes from Run or ExitInstance.
int AfxWinMain(int argc, char** argv) {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr || !AfxWinInit(argc, argv, SW_SHOWNORMAL)) return -1;
  int nReturnCode = -1;
  if (pApp->InitApplication()) {
    if (!pApp->InitInstance()) {
      // InitInstance may have created the main window before it failed, so that window is
      // destroyed before ExitInstance runs.
      if (pApp->m_pMainWnd != nullptr) pApp->m_pMainWnd->DestroyWindow();
      nReturnCode = pApp->ExitInstance();
    } else {
      nReturnCode = pApp->Run();
    }
  }
  AfxLockTempMaps();
  AfxUnlockTempMaps();
  return nReturnCode;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* pApp = AfxGetApp()) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString strPrompt;
  AfxLoadFrameworkString(nIDPrompt, strPrompt);
  // An nIDHelp of -1 means none was given, and the prompt's own id serves as the help id.
  if (nIDHelp == static_cast<UINT>(-1)) nIDHelp = nIDPrompt;
  return AfxMessageBox(strPrompt, nType, nIDHelp);
}

// Has nothing to set up, and reports success so that a start-up checking the result continues.
BOOL AfxOleInit() { return TRUE; }
