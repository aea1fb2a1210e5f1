/*
 * Attaches four link controls to the dialog's items, sets two of their addresses in code, and
 * makes the client area drag the box.
 */
#include "AboutDlg.h"

#include "framework/DataExchange.h"

#include "../res/resource.h"

const char CAboutDlg::kDownloadUrl[] = "https://quillet.example/download/";
const char CAboutDlg::kMailUrl[] = "mailto:author@quillet.example";

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SUPPORT_LINK, m_linkSupport);
  DDX_Control(pDX, IDC_DESIGNER_LINK, m_linkDesigner);
  DDX_Control(pDX, IDC_MAIL_LINK, m_linkMail);
  DDX_Control(pDX, IDC_ICON_LINK, m_linkIcon);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The base call above ran DoDataExchange, so the links have their windows by now.
  m_linkMail.SetURL(kMailUrl);
  m_linkIcon.SetURL(kDownloadUrl);
  return TRUE;
}

UINT CAboutDlg::OnNcHitTest(CPoint point) {
  UINT hit = CDialog::OnNcHitTest(point);
  // The system moves a window pressed on its caption; other hit codes pass through unchanged.
  return hit == HTCLIENT ? HTCAPTION : hit;
}
