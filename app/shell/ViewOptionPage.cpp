/*
 * Carries four options between the settings, the page's controls and the main frame. The
 * constructor reads them, DoDataExchange moves them to and from the controls, and applying stores
 * them and hands the page to the frame.
 */
#include "ViewOptionPage.h"

#include "framework/DataExchange.h"
#include "framework/WinApp.h"

#include "MainFrame.h"
#include "ProfileSettings.h"

IMPLEMENT_DYNCREATE(CViewOptionPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CViewOptionPage, CPropertyPage)
  ON_BN_CLICKED(IDC_FULLDRAG, OnChanged)
  ON_BN_CLICKED(IDC_SNAP, OnChanged)
  ON_BN_CLICKED(IDC_TOPMOST, OnChanged)
  ON_EN_CHANGE(IDC_SNAP_SIZE, OnChanged)
END_MESSAGE_MAP()

namespace {

// Gives 0 while there is no main window yet, as can happen during start-up.
int MainWindowTopMost() {
  CWnd* pMainWnd = AfxGetMainWnd();
  return pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && (pMainWnd->GetExStyle() & WS_EX_TOPMOST) ? 1 : 0;
}

}  // namespace

CViewOptionPage::CViewOptionPage()
    : CPropertyPage(IDD),
      m_bFullDrag(GetProfileFlag("View", "FullDrag", 1)),
      m_bSnap(GetProfileFlag("View", "Snap", 1)),
      m_bTopMost(MainWindowTopMost()),
      m_nSnapSize(GetRangedProfileInt("View", "SnapSize", 15, 0, 30)),
      m_bFilling(FALSE) {}

void CViewOptionPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // Up only while values go into the controls, not while they are read back.
  m_bFilling = !pDX->m_bSaveAndValidate;
  DDX_Check(pDX, IDC_FULLDRAG, m_bFullDrag);
  DDX_Check(pDX, IDC_SNAP, m_bSnap);
  DDX_Check(pDX, IDC_TOPMOST, m_bTopMost);
  DDX_Text(pDX, IDC_SNAP_SIZE, m_nSnapSize);
  // The check must directly follow the exchange of its control; its range is the one the
  // constructor clamps to.
  DDV_MinMaxInt(pDX, m_nSnapSize, 0, 30);
  m_bFilling = FALSE;
}

void CViewOptionPage::WriteSettings() {
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  pApp->WriteProfileInt("View", "FullDrag", m_bFullDrag);
  pApp->WriteProfileInt("View", "Snap", m_bSnap);
  pApp->WriteProfileInt("View", "SnapSize", m_nSnapSize);
}

BOOL CViewOptionPage::OnApply() {
  WriteSettings();
  // With another kind of main window the cast gives null and the values are only stored.
  if (CMainFrame* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd())) pFrame->ApplyViewOptions(this);
  return CPropertyPage::OnApply();
}

void CViewOptionPage::OnChanged() {
  // An edit tells of the text the page puts in as of any other; only the user's
  // changes count.
  if (!m_bFilling) SetModified(TRUE);
}
