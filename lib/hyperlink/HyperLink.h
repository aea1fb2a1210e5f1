// A static text control drawn and followed as a hyperlink: link colours for its
// states, an optional underline, a hand cursor, the URL in a tooltip, and the URL
// opened by a click or the space bar.
#pragma once

#include "VantleExport.h"
#include "framework/Font.h"
#include "framework/Static.h"
#include "framework/String.h"
#include "framework/ToolTipCtrl.h"

struct tagHYPERLINKCOLORS {
  COLORREF crLink;
  COLORREF crActive;
  COLORREF crVisited;
  COLORREF crHover;
};

class VANTLE_API CHyperLink : public CStatic {
  DECLARE_DYNAMIC(CHyperLink)

 public:
  static constexpr DWORD StyleUnderline = 0x01;
  static constexpr DWORD StyleUseHover = 0x02;
  static constexpr DWORD StyleAutoSize = 0x04;
  static constexpr DWORD StyleDownClick = 0x08;
  static constexpr DWORD StyleGetFocusOnClick = 0x10;
  static constexpr DWORD StyleNoHandCursor = 0x20;
  static constexpr DWORD StyleNoActiveColor = 0x40;

  CHyperLink();
  ~CHyperLink() override;

  BOOL SubclassDlgItem(UINT nID, CWnd* pParent, LPCTSTR lpszURL = nullptr);

  void SetURL(CString strURL);
  CString GetURL() const { return m_strUrl; }
  void SetWindowText(LPCTSTR lpszText);
  void SetFont(CFont* pFont);

  // FALSE, and nothing changes, when a bit is both removed and added.
  BOOL ModifyLinkStyle(DWORD dwRemove, DWORD dwAdd, BOOL bApply = TRUE);
  DWORD GetLinkStyle() const { return m_dwLinkStyle; }

  void SetVisited(BOOL bVisited = TRUE) { m_bVisited = bVisited; }
  BOOL IsVisited() const { return m_bVisited; }

  // A hover colour of -1 takes the system's highlight colour as it is now.
  static void SetColors(COLORREF crLink, COLORREF crActive, COLORREF crVisited, COLORREF crHover = static_cast<COLORREF>(-1));
  static void SetColors(tagHYPERLINKCOLORS& colors);
  static void GetColors(tagHYPERLINKCOLORS& colors);
  // Null loads the default hand cursor again.
  static void SetLinkCursor(HCURSOR hCursor);
  static HCURSOR GetLinkCursor() { return g_hLinkCursor; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

  static COLORREF g_crLinkColor;
  static COLORREF g_crActiveColor;
  static COLORREF g_crVisitedColor;
  static COLORREF g_crHoverColor;
  static HCURSOR g_hLinkCursor;

 protected:
  void PreSubclassWindow() override;

  HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  void OnMouseMove(UINT nFlags, CPoint point);
  UINT OnNcHitTest(CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

  void SwitchUnderline();
  void AdjustWindow();
  void FollowLink();

  static void SetDefaultCursor();
  static LONG GetRegKey(HKEY key, LPCTSTR subKey, LPTSTR retData);
  static void ReportError(int nError);
  static HINSTANCE GotoURL(LPCTSTR url, int showCmd);

  BOOL m_bActive;
  BOOL m_bHover;
  BOOL m_bVisited;
  DWORD m_dwLinkStyle;
  CString m_strUrl;
  CFont m_fontLink;
  CToolTipCtrl m_tip;

  DECLARE_MESSAGE_MAP()

 private:
  // m_fontLink made from lf, with the underline the style asks for.
  void MakeLinkFont(LOGFONT lf);
};
