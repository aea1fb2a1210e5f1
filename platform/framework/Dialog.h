// Dialog boxes of the framework. The dialog window is attached to its CDialog as it is
// created, so its messages reach the message map first and the dialog manager after;
// WM_INITDIALOG calls OnInitDialog, which fills the controls through DoDataExchange.
// A modal dialog runs the framework's own loop: each message passes PreTranslateMessage
// (and so IsDialogMessage) and idle time sends WM_KICKIDLE.
#pragma once

#include "framework/DataExchange.h"
#include "framework/Wnd.h"

// RunModalLoop's flags.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // ---- Modeless ----
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

  // ---- Modal ----
  // A template in memory for DoModal in place of a resource.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // The template is found along the module chain; the result is EndDialog's, -1 when
  // the dialog could not be made.
  virtual int DoModal();
  void EndDialog(int nResult);

  // ---- The modal loop ----
  int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);

  // ---- Data ----
  // FALSE puts the variables into the controls; TRUE reads and checks them, and answers
  // FALSE when a field was refused.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // ---- Controls and the focus ----
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  void SetDlgItemText(int nID, LPCTSTR lpszString);
  int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  // The checked button of the range, 0 for none.
  int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // ---- Overridables ----
  // UpdateData(FALSE); TRUE lets the dialog manager focus the first control.
  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  int m_nModalResult;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  // UpdateData(TRUE), and EndDialog(IDOK) unless a field was refused.
  virtual void OnOK();
  virtual void OnCancel();
  // Called as WM_INITDIALOG arrives, before OnInitDialog.
  virtual void PreInitDialog();

  // Creates the window attached to this object with AfxDlgProc as its procedure.
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
  // The window a modal dialog is owned by: the parent asked for, else the main window's
  // active popup, else the active window.
  HWND FindOwner() const;

  LPCTSTR m_lpszTemplateName;
  UINT m_nIDHelp;
  LPCDLGTEMPLATE m_lpDialogTemplate;
  CWnd* m_pParentWnd;

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// The dialog procedure of every framework dialog: WM_INITDIALOG goes to OnInitDialog;
// everything else was the message map's already.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
