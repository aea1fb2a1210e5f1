// A page of a property sheet: a child dialog made from its template when the sheet first
// shows it. Its data goes in when it is made and again each time it comes back to the
// front; it is read and checked when it is left, and the sheet's OK and Apply call
// OnApply, which calls OnOK, on every page that was made.
#pragma once

#include "controls/prshtapi.h"
#include "framework/Dialog.h"

class CPropertyPage : public CDialog {
  DECLARE_DYNAMIC(CPropertyPage)

 public:
  CPropertyPage();
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
  explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
  void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
  void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

  // What the sheet makes the page from; a program may change it before the sheet runs.
  PROPSHEETPAGEA m_psp;

  // Enables the sheet's Apply button (or, with FALSE, disables it once no page is
  // modified).
  void SetModified(BOOL bChanged = TRUE);
  // The sheet's OK becomes 閉じる and Cancel is disabled.
  void CancelToClose();
  // Sends PSM_QUERYSIBLINGS to the sheet's other pages; the first nonzero answer.
  LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

  // ---- Overridables ----
  // The data goes into the controls again, except on the first activation, which
  // OnInitDialog did.
  virtual BOOL OnSetActive();
  // UpdateData(TRUE): FALSE keeps the page in front.
  virtual BOOL OnKillActive();
  // Calls OnOK; FALSE keeps the sheet open on the current page.
  virtual BOOL OnApply();
  // Calls OnCancel.
  virtual void OnReset();
  virtual BOOL OnQueryCancel();
  void OnOK() override;
  void OnCancel() override;

  // The sheet translates the keys of its pages.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PreInitDialog() override;

  CString m_strCaption;
  BOOL m_bFirstSetActive;
};
