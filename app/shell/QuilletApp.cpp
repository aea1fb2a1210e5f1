#include "QuilletApp.h"

#include <cstdlib>
#include <cstring>

#include "base/mbstring.h"
#include "framework/CommandLineInfo.h"
#include "framework/FilePaths.h"
#include "framework/SingleDocTemplate.h"
#include "ole/afxole.h"

#include "../history/QuilletDoc.h"
#include "../listview/QuilletView.h"
#include "../res/resource.h"
#include "MainFrame.h"

BEGIN_MESSAGE_MAP(CQuilletApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

CQuilletApp::CQuilletApp() : m_bAboutOpen(FALSE) {}

BOOL CQuilletApp::InitInstance() {
  AfxOleInit();
  Enable3dControls();

  // The settings lie beside the executable, whatever the current directory is.
  char szModule[MAX_PATH];
  ::GetModuleFileName(m_hInstance, szModule, MAX_PATH);
  char szDrive[_MAX_DRIVE], szDir[_MAX_DIR], szName[_MAX_FNAME], szExt[_MAX_EXT];
  _splitpath(szModule, szDrive, szDir, szName, szExt);
  CString strIni;
  strIni.Format("%s%s%s", szDrive, szDir, "Quillet.ini");
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup(strIni);

  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilletDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CQuilletView)));

  if (!m_journal.IsOpen()) m_journal.Open(CString(szDrive) + szDir);

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!StartHistory(cmdInfo)) return FALSE;

  m_pMainWnd->UpdateWindow();
  m_pMainWnd->DragAcceptFiles(TRUE);
  return TRUE;
}

int CQuilletApp::ExitInstance() {
  m_journal.Close(TRUE);
  return CWinApp::ExitInstance();
}

BOOL CQuilletApp::StartHistory(CCommandLineInfo& cmdInfo) {
  if (m_journal.GetLeftover() == nullptr) return ProcessShellCommand(cmdInfo);
  CCommandLineInfo newInfo;
  if (!ProcessShellCommand(newInfo)) return FALSE;
  CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, m_pMainWnd);
  CQuilletDoc* pDoc = pFrame != nullptr ? DYNAMIC_DOWNCAST(CQuilletDoc, pFrame->GetActiveDocument()) : nullptr;
  if (pDoc != nullptr) pDoc->RecoverHistory(m_journal);
  // The named file comes after the history it would replace, which the open offers to
  // save; when it does not open, the brought-back history stays.
  if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
      (pDoc == nullptr || AfxFullPath(cmdInfo.m_strFileName) != pDoc->GetPathName()))
    OpenDocumentFile(cmdInfo.m_strFileName);
  return TRUE;
}
