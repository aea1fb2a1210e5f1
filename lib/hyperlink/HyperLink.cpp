#include "hyperlink/HyperLink.h"

#include <cstdio>
#include <cstring>

#include "framework/WinApp.h"
#include "framework/ClientDC.h"
#include "framework/DC.h"
#include "framework/Point.h"
#include "framework/Rect.h"
#include "win32.h"

IMPLEMENT_DYNAMIC(CHyperLink, CStatic)

COLORREF CHyperLink::g_crLinkColor = RGB(0, 0, 255);
COLORREF CHyperLink::g_crActiveColor = RGB(0, 128, 128);
COLORREF CHyperLink::g_crVisitedColor = RGB(128, 0, 128);
COLORREF CHyperLink::g_crHoverColor = RGB(255, 0, 0);
HCURSOR CHyperLink::g_hLinkCursor = nullptr;

namespace {

// The command line is built in a buffer of this size; a longer one is not run.
const size_t kCommandSize = 520;
const int kValueSize = 260;
const UINT kToolId = 1;
const WORD kHandCursorId = 106;

// The links the desktop's browser may be handed directly: pages, messages and file
// transfers, written without anything a command line could split or take as an option.
bool IsWebLink(LPCTSTR url) {
  static const char* const kSchemes[] = {"http:", "https:", "mailto:", "ftp:"};
  const char* colon = strchr(url, ':');
  if (!colon) return false;
  std::string scheme(url, colon + 1);
  bool known = false;
  for (const char* s : kSchemes) known = known || lstrcmpiA(scheme.c_str(), s) == 0;
  if (!known) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p)
    if (*p < 0x20 || *p == 0x7F) return false;
  return true;
}

// The URL as one argument of a command line: its blanks and quotes percent-encoded,
// which a browser reads as the same address.
std::string AsArgument(LPCTSTR url) {
  std::string out;
  for (const char* p = url; *p; ++p) {
    if (*p == ' ') out += "%20";
    else if (*p == '"') out += "%22";
    else out += *p;
  }
  return out;
}

const char* ErrorText(int code) {
  switch (code) {
    case 0: return "The operating system is out\nof memory or resources.";
    case SE_ERR_FNF: return "The specified file was not found.";
    case SE_ERR_PNF: return "The specified path was not found.";
    case SE_ERR_ACCESSDENIED: return "The operating system denied\naccess to the specified file.";
    case SE_ERR_OOM: return "There was not enough memory to complete the operation.";
    case ERROR_BAD_FORMAT: return "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).";
    case SE_ERR_SHARE: return "A sharing violation occurred. ";
    case SE_ERR_ASSOCINCOMPLETE: return "The filename association is\nincomplete or invalid.";
    case SE_ERR_DDETIMEOUT: return "The DDE transaction could not\nbe completed because the request timed out.";
    case SE_ERR_DDEFAIL: return "The DDE transaction failed.";
    case SE_ERR_DDEBUSY:
      return "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
    case SE_ERR_NOASSOC: return "There is no application associated\nwith the given filename extension.";
    case SE_ERR_DLLNOTFOUND: return "The specified dynamic-link library was not found.";
    default: return nullptr;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CHyperLink::CHyperLink()
    : m_bActive(FALSE),
      m_bHover(FALSE),
      m_bVisited(FALSE),
      m_dwLinkStyle(StyleUnderline | StyleAutoSize | StyleGetFocusOnClick) {}

CHyperLink::~CHyperLink() {
  m_fontLink.DeleteObject();
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
}

BOOL CHyperLink::SubclassDlgItem(UINT nID, CWnd* pParent, LPCTSTR lpszURL) {
  m_strUrl = lpszURL ? lpszURL : "";
  return CStatic::SubclassDlgItem(nID, pParent);
}

void CHyperLink::SetURL(CString strURL) {
  m_strUrl = strURL;
  if (!GetSafeHwnd()) return;
  ShowWindow(SW_HIDE);
  AdjustWindow();
  if (m_tip.GetSafeHwnd()) m_tip.UpdateTipText(m_strUrl, this, kToolId);
  ShowWindow(SW_SHOW);
}

void CHyperLink::SetWindowText(LPCTSTR lpszText) {
  if (!GetSafeHwnd()) return;
  ShowWindow(SW_HIDE);
  CStatic::SetWindowText(lpszText);
  AdjustWindow();
  ShowWindow(SW_SHOW);
}

void CHyperLink::MakeLinkFont(LOGFONT lf) {
  lf.lfUnderline = (m_dwLinkStyle & StyleUnderline) ? TRUE : FALSE;
  m_fontLink.DeleteObject();
  m_fontLink.CreateFontIndirect(&lf);
}

void CHyperLink::SetFont(CFont* pFont) {
  if (!pFont || !GetSafeHwnd()) return;
  LOGFONT lf;
  if (!pFont->GetLogFont(&lf)) return;
  ShowWindow(SW_HIDE);
  m_fontLink.DeleteObject();
  m_fontLink.CreateFontIndirect(&lf);
  CStatic::SetFont(&m_fontLink, TRUE);
  AdjustWindow();
  ShowWindow(SW_SHOW);
}

BOOL CHyperLink::ModifyLinkStyle(DWORD dwRemove, DWORD dwAdd, BOOL bApply) {
  if (dwRemove & dwAdd) return FALSE;
  m_dwLinkStyle = (m_dwLinkStyle & ~dwRemove) | dwAdd;
  if (bApply && GetSafeHwnd()) {
    if ((dwRemove | dwAdd) & StyleUnderline) SwitchUnderline();
    if (dwAdd & StyleAutoSize) AdjustWindow();
    if (dwRemove & StyleUseHover) Invalidate();
  }
  return TRUE;
}

void CHyperLink::SetColors(COLORREF crLink, COLORREF crActive, COLORREF crVisited, COLORREF crHover) {
  g_crLinkColor = crLink;
  g_crActiveColor = crActive;
  g_crVisitedColor = crVisited;
  g_crHoverColor = crHover == static_cast<COLORREF>(-1) ? ::GetSysColor(COLOR_HIGHLIGHT) : crHover;
}

void CHyperLink::SetColors(tagHYPERLINKCOLORS& colors) {
  g_crLinkColor = colors.crLink;
  g_crActiveColor = colors.crActive;
  g_crVisitedColor = colors.crVisited;
  g_crHoverColor = colors.crHover;
}

void CHyperLink::GetColors(tagHYPERLINKCOLORS& colors) {
  colors.crLink = g_crLinkColor;
  colors.crActive = g_crActiveColor;
  colors.crVisited = g_crVisitedColor;
  colors.crHover = g_crHoverColor;
}

void CHyperLink::SetLinkCursor(HCURSOR hCursor) {
  g_hLinkCursor = hCursor;
  if (!g_hLinkCursor) SetDefaultCursor();
}

BOOL CHyperLink::PreTranslateMessage(MSG* pMsg) {
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CStatic::PreTranslateMessage(pMsg);
}

void CHyperLink::PreSubclassWindow() {
  CString text;
  GetWindowText(text);
  if (m_strUrl.IsEmpty()) m_strUrl = text;
  if (text.IsEmpty()) CStatic::SetWindowText(m_strUrl);

  CFont* font = GetFont();
  LOGFONT lf;
  if (font && font->GetLogFont(&lf)) {
    MakeLinkFont(lf);
    CStatic::SetFont(&m_fontLink, TRUE);
    AdjustWindow();
  } else {
    m_dwLinkStyle &= ~StyleAutoSize;
  }

  if (!(m_dwLinkStyle & StyleNoHandCursor)) SetDefaultCursor();

  CRect rect;
  GetClientRect(&rect);
  // An object attached to a second window starts a tip of its own for it.
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  if (m_tip.Create(this)) m_tip.AddTool(this, m_strUrl, &rect, kToolId);

  CStatic::PreSubclassWindow();
}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT) {
  COLORREF color = g_crLinkColor;
  if (m_bHover && (m_dwLinkStyle & StyleUseHover)) color = g_crHoverColor;
  else if (m_bActive && !(m_dwLinkStyle & StyleNoActiveColor)) color = g_crActiveColor;
  else if (m_bVisited) color = g_crVisitedColor;
  pDC->SetTextColor(color);
  pDC->SetBkMode(TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  if (!g_hLinkCursor) return FALSE;
  ::SetCursor(g_hLinkCursor);
  return TRUE;
}

void CHyperLink::OnMouseMove(UINT, CPoint point) {
  if (!m_bHover) {
    m_bHover = TRUE;
    Invalidate();
    SetCapture();
    return;
  }
  CRect rect;
  GetClientRect(&rect);
  if (!rect.PtInRect(point)) {
    m_bHover = FALSE;
    ReleaseCapture();
    Invalidate();
  }
}

UINT CHyperLink::OnNcHitTest(CPoint) { return HTCLIENT; }

void CHyperLink::OnLButtonDown(UINT, CPoint) {
  if (m_dwLinkStyle & StyleGetFocusOnClick) SetFocus();
  if (m_dwLinkStyle & StyleDownClick) FollowLink();
  m_bActive = TRUE;
}

void CHyperLink::OnLButtonUp(UINT, CPoint) {
  if (m_bActive && !(m_dwLinkStyle & StyleDownClick)) FollowLink();
}

void CHyperLink::OnSetFocus(CWnd*) {
  m_bActive = TRUE;
  Invalidate();
}

void CHyperLink::OnKillFocus(CWnd*) {
  // The hover holds the mouse; a link that lost the focus under the pointer must not
  // keep taking the clicks meant for other windows.
  if (m_bHover && ::GetCapture() == m_hWnd) ReleaseCapture();
  m_bHover = FALSE;
  m_bActive = FALSE;
  Invalidate();
}

void CHyperLink::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_SPACE) FollowLink();
  else Default();
}

void CHyperLink::SwitchUnderline() {
  CFont* font = GetFont();
  LOGFONT lf;
  if (!font || !font->GetLogFont(&lf)) return;
  lf.lfUnderline = (m_dwLinkStyle & StyleUnderline) ? TRUE : FALSE;
  CFont underlined;
  underlined.CreateFontIndirect(&lf);
  SetFont(&underlined);
}

void CHyperLink::AdjustWindow() {
  if (!(m_dwLinkStyle & StyleAutoSize) || !GetSafeHwnd()) return;
  DWORD style = GetStyle();
  DWORD type = style & SS_TYPEMASK;
  // An icon or a picture keeps the size of its image; only text is measured.
  if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
    return;

  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  CWnd* parent = GetParent();
  if (parent) parent->ScreenToClient(&window);
  int borderX = window.Width() - client.Width();
  int borderY = window.Height() - client.Height();

  CString text;
  GetWindowText(text);
  CSize extent;
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontLink);
    extent = dc.GetTextExtent(text);
    dc.SelectObject(old);
  }

  if (style & SS_CENTERIMAGE) {
    int d = (window.Height() - extent.cy) / 2;
    window.top += d;
    window.bottom -= d;
  } else {
    window.bottom = window.top + extent.cy;
  }
  if (type == SS_CENTER) {
    int d = (window.Width() - extent.cx) / 2;
    window.left += d;
    window.right -= d;
  } else if (type == SS_RIGHT) {
    window.left = window.right - extent.cx;
  } else {
    window.right = window.left + extent.cx;
  }
  MoveWindow(window.left, window.top, window.Width() + borderX, window.Height() + borderY, TRUE);
}

void CHyperLink::FollowLink() {
  HINSTANCE result = GotoURL(m_strUrl, SW_SHOW);
  int code = static_cast<int>(reinterpret_cast<INT_PTR>(result));
  if (code <= 32) {
    ::MessageBeep(MB_ICONEXCLAMATION);
    ReportError(code);
    return;
  }
  m_bVisited = TRUE;
  Invalidate();
}

void CHyperLink::SetDefaultCursor() {
  if (g_hLinkCursor) return;
  char path[MAX_PATH + 16] = "";
  ::GetWindowsDirectoryA(path, MAX_PATH);
  lstrcatA(path, "\\winhlp32.exe");
  HMODULE module = ::LoadLibraryA(path);
  if (!module) return;
  HCURSOR cursor = ::LoadCursorA(module, MAKEINTRESOURCE(kHandCursorId));
  if (cursor) g_hLinkCursor = CopyCursor(cursor);
  ::FreeLibrary(module);
}

LONG CHyperLink::GetRegKey(HKEY key, LPCTSTR subKey, LPTSTR retData) {
  HKEY opened = nullptr;
  LONG result = ::RegOpenKeyExA(key, subKey, 0, KEY_QUERY_VALUE, &opened);
  if (result != ERROR_SUCCESS) return result;
  char data[kValueSize];
  LONG size = kValueSize;
  result = ::RegQueryValueA(opened, nullptr, data, &size);
  if (result == ERROR_SUCCESS) lstrcpyA(retData, data);
  ::RegCloseKey(opened);
  return result;
}

void CHyperLink::ReportError(int nError) {
  CString message = "Can't open link:\n\n";
  if (const char* text = ErrorText(nError)) {
    message += text;
  } else {
    char unknown[64];
    std::snprintf(unknown, sizeof unknown, "Unknown Error (%d) occurred.", nError);
    message += unknown;
  }
  AfxMessageBox(message, MB_ICONEXCLAMATION);
}

HINSTANCE CHyperLink::GotoURL(LPCTSTR url, int showCmd) {
  HINSTANCE result = ::ShellExecuteA(nullptr, "open", url, nullptr, nullptr, showCmd);
  if (reinterpret_cast<UINT_PTR>(result) > 32) return result;
  // The program registered for web pages is handed only what the shell would open.
  if (!IsWebLink(url)) return result;

  char command[kCommandSize];
  if (GetRegKey(HKEY_CLASSES_ROOT, ".htm", command) != ERROR_SUCCESS) return result;
  lstrcatA(command, "\\shell\\open\\command");
  if (GetRegKey(HKEY_CLASSES_ROOT, command, command) != ERROR_SUCCESS) return result;

  unsigned char* cut = _mbsstr(reinterpret_cast<unsigned char*>(command), reinterpret_cast<const unsigned char*>("\"%1\""));
  if (!cut) cut = _mbsstr(reinterpret_cast<unsigned char*>(command), reinterpret_cast<const unsigned char*>("%1"));
  if (cut) *cut = '\0';

  std::string link = AsArgument(url);
  if (strlen(command) + 1 + link.size() >= kCommandSize) return result;
  lstrcatA(command, " ");
  lstrcatA(command, link.c_str());
  return reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(::WinExec(command, showCmd)));
}
