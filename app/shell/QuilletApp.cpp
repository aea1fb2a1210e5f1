#include "QuilletApp.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/io.h"
#include "base/mbstring.h"
#include "framework/CommandLineInfo.h"
#include "framework/FilePaths.h"
#include "framework/SingleDocTemplate.h"
#include "ole/afxole.h"

#include "../history/QuilletDoc.h"
#include "../listview/QuilletView.h"
#include "../res/resource.h"
#include "AboutDlg.h"
#include "MainFrame.h"

BEGIN_MESSAGE_MAP(CQuilletApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_UPDATE_COMMAND_UI(ID_APP_ABOUT, OnUpdateAppAbout)
END_MESSAGE_MAP()

CQuilletApp::CQuilletApp() : m_bAboutOpen(FALSE) {}

namespace {

// $XDG_CONFIG_HOME/quillet/, or ~/.config/quillet/ without it, made when missing.
CString UserSettingsFolder() {
  auto variable = [](LPCTSTR name) {
    CString value;
    DWORD n = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (n > 1 && ::GetEnvironmentVariableA(name, value.GetBuffer(static_cast<int>(n)), n) == n - 1)
      value.ReleaseBuffer();
    else
      value.Empty();
    return value;
  };
  CString strBase = variable("XDG_CONFIG_HOME");
  // Only an absolute path counts: a relative one would move with the current folder.
  if (strBase.IsEmpty() || strBase[0] != '/') {
    strBase = variable("HOME");
    if (strBase.IsEmpty()) return CString();
    strBase += "/.config";
  }
  ::CreateDirectoryA(strBase, nullptr);
  CString strFolder = strBase + "/quillet/";
  ::CreateDirectoryA(strFolder, nullptr);
  return strFolder;
}

}  // namespace

BOOL CQuilletApp::InitInstance() {
  AfxOleInit();
  Enable3dControls();

  // The settings lie beside the executable, whatever the current directory is. The
  // path is taken whole, however long: a cut one would name a folder above it.
  CString strModule;
  AfxGetModuleFileName(m_hInstance, strModule);
  const size_t nParts = static_cast<size_t>(strModule.GetLength()) + 1;
  std::vector<char> drive(nParts), dir(nParts), name(nParts), ext(nParts);
  _splitpath_s(strModule, drive.data(), nParts, dir.data(), nParts, name.data(), nParts, ext.data(), nParts);
  CString strFolder;
  strFolder.Format("%s%s", drive.data(), dir.data());
  // A program installed in a system folder cannot write there: its settings then live
  // in the user's configuration folder, which is made for them.
  if (_access(strFolder, 2) != 0) strFolder = UserSettingsFolder();
  CString strIni = strFolder + "Quillet.ini";
  std::free(const_cast<char*>(m_pszProfileName));
  m_pszProfileName = ::strdup(strIni);

  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilletDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CQuilletView)));

  if (!m_journal.IsOpen()) m_journal.Open(CString(drive.data()) + dir.data());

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

void CQuilletApp::OnAppAbout() {
  m_bAboutOpen = TRUE;
  CAboutDlg dlg;
  dlg.DoModal();
  m_bAboutOpen = FALSE;
}

// One box at a time, also from the tray's menu while the box is up.
void CQuilletApp::OnUpdateAppAbout(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bAboutOpen); }
