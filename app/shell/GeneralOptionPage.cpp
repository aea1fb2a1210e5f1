/*
 * Edits four settings of the "General" section. The constructor loads them into members, the data
 * exchange moves them between members and controls, and applying stores them and then hands the
 * page to the main frame. m_bFilling links the exchange with OnChanged, so that filling the
 * controls does not mark the page as changed.
 */
#include "GeneralOptionPage.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

#include "MainFrame.h"
#include "ProfileSettings.h"

IMPLEMENT_DYNCREATE(CGeneralOptionPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CGeneralOptionPage, CPropertyPage)
  ON_BN_CLICKED(IDC_AUTOSAVE, OnChanged)
  ON_EN_CHANGE(IDC_AUTOSAVE_INTERVAL, OnChanged)
  ON_EN_CHANGE(IDC_UNDO_BUFFER, OnChanged)
  ON_EN_CHANGE(IDC_HSCROLL_SIZE, OnChanged)
END_MESSAGE_MAP()

CGeneralOptionPage::CGeneralOptionPage()
    : CPropertyPage(IDD),
      m_bAutoSave(GetProfileFlag("General", "AutoSave", 0)),
      m_nAutoSavePerSec(static_cast<UINT>(GetRangedProfileInt("General", "AutoSavePerSec", 3, 1, 60))),
      m_nUndoBufSize(static_cast<UINT>(GetRangedProfileInt("General", "UndoBufSize", 64, 0, 1024))),
      m_nHScrollSize(static_cast<UINT>(GetRangedProfileInt("General", "HScrollSize", 2, 0, 20))),
      m_bFilling(FALSE) {}

void CGeneralOptionPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // Setting an edit control's text sends its change notice at once, inside the DDX calls below, so
  // the flag must be up before them.
  m_bFilling = !pDX->m_bSaveAndValidate;
  DDX_Check(pDX, IDC_AUTOSAVE, m_bAutoSave);
  DDX_Text(pDX, IDC_AUTOSAVE_INTERVAL, m_nAutoSavePerSec);
  // The limits match those the constructor reads with, so a stored value starts out acceptable.
  // Each check follows its own DDX call, because a failure returns the focus to the control
  // exchanged last.
  DDV_MinMaxUInt(pDX, m_nAutoSavePerSec, 1, 60);
  DDX_Text(pDX, IDC_UNDO_BUFFER, m_nUndoBufSize);
  DDV_MinMaxUInt(pDX, m_nUndoBufSize, 0, 1024);
  DDX_Text(pDX, IDC_HSCROLL_SIZE, m_nHScrollSize);
  DDV_MinMaxUInt(pDX, m_nHScrollSize, 0, 20);
  m_bFilling = FALSE;
}

// Stores the members as the last exchange left them; the controls are not read here.
void CGeneralOptionPage::WriteSettings() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  pApp->WriteProfileInt("General", "AutoSave", m_bAutoSave);
  pApp->WriteProfileInt("General", "AutoSavePerSec", static_cast<int>(m_nAutoSavePerSec));
  pApp->WriteProfileInt("General", "UndoBufSize", static_cast<int>(m_nUndoBufSize));
  pApp->WriteProfileInt("General", "HScrollSize", static_cast<int>(m_nHScrollSize));
}

BOOL CGeneralOptionPage::OnApply() {
  WriteSettings();
  // If the main window is no CMainFrame, the cast gives NULL and the settings are just stored.
  if (CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) pFrame->ApplyGeneralOptions(this);
  return CPropertyPage::OnApply();
}

void CGeneralOptionPage::OnChanged() {
  // An edit tells of the text the page puts in as of any other; only the user's
  // changes count.
  if (!m_bFilling) SetModified(TRUE);
}
