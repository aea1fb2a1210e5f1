// The About box: the program's name and version, with links to its pages and its
// author; it moves by any empty spot.
#pragma once

#include "framework/Dialog.h"
#include "vantle.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();

  // The release's own addresses.
  static const char kDownloadUrl[];
  static const char kMailUrl[];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  UINT OnNcHitTest(CPoint point);

  CHyperLink m_linkSupport;
  CHyperLink m_linkDesigner;
  CHyperLink m_linkMail;
  CHyperLink m_linkIcon;

  DECLARE_MESSAGE_MAP()
};
