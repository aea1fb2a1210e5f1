// The application: the program's one CWinApp object runs its start-up, its message loop
// and its shut-down, keeps its settings in an ini file, its recent-file list and its
// document templates.
#pragma once

#include <vector>

#include "framework/Position.h"
#include "framework/String.h"
#include "framework/WinThread.h"

class CCmdUI;
class CCommandLineInfo;
class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;

class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Start-up values. The strings are malloc'd copies: a program replacing one frees the
  // old value with free() and sets a strdup'd new one.
  LPCTSTR m_pszAppName;
  HINSTANCE m_hInstance;
  HINSTANCE m_hPrevInstance;
  LPTSTR m_lpCmdLine;
  int m_nCmdShow;
  LPCTSTR m_pszExeName;
  LPCTSTR m_pszHelpFilePath;
  // The settings file: a file name without a directory lies in the Windows directory.
  LPCTSTR m_pszProfileName;
  LPCTSTR m_pszRegistryKey;
  CDocManager* m_pDocManager;
  BOOL m_bHelpMode;

  // The command line, one argument per entry after the program's name, in the ANSI
  // code page.
  std::vector<CString> m_arguments;

  virtual BOOL InitApplication();
  int ExitInstance() override;
  int Run() override;
  BOOL OnIdle(LONG lCount) override;
  virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
  // 1 begins a wait, -1 ends one, 0 shows the wait cursor again while one runs.
  virtual void DoWaitCursor(int nCode);

  // ---- Settings (the ini file m_pszProfileName) ----
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  // Creates the recent-file list of nMaxMRU entries (none for 0) and reads it.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();

  // ---- Documents ----
  void AddDocTemplate(CDocTemplate* pTemplate);
  POSITION GetFirstDocTemplatePosition() const;
  CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  virtual BOOL SaveAllModified();
  void CloseAllDocuments(BOOL bEndSession);
  // Asks the user for a file name; FALSE when none is given.
  virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                BOOL bOpenFileDialog, CDocTemplate* pTemplate);

  // ---- Command line ----
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // FALSE when the command fails (a file that does not open, no main window).
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

  // ---- Resources ----
  HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
  HCURSOR LoadCursor(UINT nIDResource) const;
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;
  HICON LoadIcon(LPCTSTR lpszResourceName) const;
  HICON LoadIcon(UINT nIDResource) const;
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const;

  // The controls draw in the three-dimensional look already.
  BOOL Enable3dControls() { return TRUE; }
  BOOL Enable3dControlsStatic() { return TRUE; }
  void HideApplication();

  CRecentFileList* m_pRecentFileList;

  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnAppExit();
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  afx_msg BOOL OnOpenRecentFile(UINT nID);

 protected:
  int m_nWaitCursorCount;
  HCURSOR m_hcurWaitCursorRestore;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
LPCTSTR AfxGetAppName();

// Fills the application's module handle, command line (argv in UTF-8, as the system
// gives it) and show command, and its names.
BOOL AfxWinInit(int argc, char** argv, int nCmdShow);
// The program's entry: AfxWinInit, InitApplication, InitInstance, then Run, or
// ExitInstance when InitInstance fails. The result is the exit code.
int AfxWinMain(int argc, char** argv);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = (UINT)-1);

// OLE needs no start-up of its own here.
BOOL AfxOleInit();
