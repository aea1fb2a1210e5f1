// A property sheet of the framework: its CPropertyPage objects become the pages of the
// system's property sheet, which is attached to this object as it is created, so its
// messages reach the message map first. DoModal answers IDOK or IDCANCEL.
#pragma once

#include <vector>

#include "controls/prshtapi.h"
#include "framework/PropertyPage.h"
#include "framework/PtrArray.h"
#include "framework/Wnd.h"

class CPropertySheet : public CWnd {
  DECLARE_DYNAMIC(CPropertySheet)

 public:
  CPropertySheet();
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

  // A modeless sheet; the program's loop gives it its keys through PreTranslateMessage,
  // and it destroys itself when OK or Cancel closes it.
  BOOL Create(CWnd* pParentWnd = nullptr);
  // IDOK or IDCANCEL (or EndDialog's value); -1 when the sheet could not be made.
  virtual int DoModal();
  void EndDialog(int nEndID);
  BOOL PressButton(int nButton);

  // ---- Pages ----
  // The sheet does not own its pages.
  void AddPage(CPropertyPage* pPage);
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);
  int GetPageCount() const;
  CPropertyPage* GetPage(int nPage) const;
  int GetPageIndex(CPropertyPage* pPage) const;
  // The page in front; before the sheet runs, the one it will start on.
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);

  // nStyle PSH_PROPTITLE makes it "<text>のプロパティ".
  void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
  CWnd* GetTabControl() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

  PROPSHEETHEADERA m_psh;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void BuildPropPageArray();
  HWND FindOwner() const;

  CPtrArray m_pages;
  std::vector<PROPSHEETPAGEA> m_records;
  CString m_strCaption;
  CWnd* m_pParentWnd;
  BOOL m_bModeless;
  int m_nModalResult;
};
