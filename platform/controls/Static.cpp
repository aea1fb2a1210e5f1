/*
 * Runs and paints the STATIC window class, whose look is chosen by the type bits of the window
 * style. Messages enter at Proc and pass through DispatchToControl to Handle, which answers them
 * or leaves them to DefWindowProcA. The text stays in the window and is fetched while painting;
 * the image handle, its kind and the font live in the object. Images come from the window's text
 * or by message, and both ways end in SetImage, which fits the window and asks for a repaint.
 */
#include "controls/Static.h"

#include "controls/ControlDispatch.h"
#include "controls/DisabledText.h"

#include <cstdlib>
#include <string>

#include "user/UserInternal.h"

namespace controls {
namespace {

ATOM Register() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all, which Handle turns into
  // STN_DBLCLK.
  wc.style = CS_DBLCLKS | CS_PARENTDC;
  wc.lpfnWndProc = Static::Proc;
  wc.cbWndExtra = sizeof(void*);
  wc.lpszClassName = "STATIC";
  return user::RegisterSystemClass(wc);
}

// Initialising this constant is what registers the class; the atom itself is not read again.
[[maybe_unused]] const ATOM g_class = Register();

// GetWindowTextA also writes a terminator, so the buffer gets one byte more than the length. The
// last resize cuts it to the count really copied: "Open" takes 5 bytes and ends as 4.
std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  std::string s(n + 1, '\0');
  n = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(n);
  return s;
}

// Gives 0 by 0 for a null or unreadable image, which FitToImage takes as a reason to leave the
// window alone.
SIZE ImageSize(HANDLE image, UINT type) {
  if (!image) return SIZE{0, 0};
  if (type == IMAGE_ICON) {
    ICONINFO ii{};
    if (!GetIconInfo(static_cast<HICON>(image), &ii)) return SIZE{0, 0};
    BITMAP bm{};
    GetObjectA(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    // An icon without a colour bitmap keeps two masks stacked in one, so a 32 by 64 mask means a
    // 32 by 32 icon.
    SIZE s{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    // GetIconInfo makes new bitmaps that the caller owns. Left undeleted, they would leak at each
    // paint of an icon.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return s;
  }
  BITMAP bm{};
  if (!GetObjectA(image, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// A template gives a resource id as "#123".
LPCSTR ResourceName(const char* text) {
  // A digit must follow the '#': "#12" becomes ordinal 12, while "#logo" is looked up as a name.
  if (text[0] == '#' && text[1] >= '0' && text[1] <= '9')
    return MAKEINTRESOURCE(std::atoi(text + 1));
  return text;
}

bool IsImageType(UINT type) { return type == SS_ICON || type == SS_BITMAP; }

bool IsTextType(UINT type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
         type == SS_LEFTNOWORDWRAP;
}

}  // namespace

LRESULT CALLBACK Static::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl<Static>(hwnd, msg, wParam, lParam);
}

// The type is one number inside the style, not a set of flags, so it is masked out and compared
// whole.
UINT Static::Type() const {
  return static_cast<UINT>(GetWindowLongPtrA(hwnd_, GWL_STYLE) & SS_TYPEMASK);
}

// Does nothing without SS_NOTIFY. The parent handles the message before SendMessageA returns, so
// callers do no more work on the object afterwards.
void Static::Notify(UINT code) {
  if (!(GetWindowLongPtrA(hwnd_, GWL_STYLE) & SS_NOTIFY)) return;
  HWND parent = GetParent(hwnd_);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), code), reinterpret_cast<LPARAM>(hwnd_));
}

void Static::LoadImageFromText(const char* text) {
  if (!text || !*text) return;
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE));
  LPCSTR name = ResourceName(text);
  if (Type() == SS_ICON) {
    HICON icon = LoadIconA(instance, name);
    // With a null instance LoadIconA looks among the system's predefined icons.
    if (!icon) icon = LoadIconA(nullptr, name);
    if (icon) SetImage(IMAGE_ICON, icon);
  } else {
    // Both callers have checked IsImageType, so this branch means SS_BITMAP. A failed load keeps
    // the image already set.
    HBITMAP bitmap = LoadBitmapA(instance, name);
    if (bitmap) SetImage(IMAGE_BITMAP, bitmap);
  }
}

void Static::FitToImage() {
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  // With either style the window keeps its own size, whatever the image measures.
  if (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) return;
  SIZE s = ImageSize(image_, imageType_);
  if (s.cx <= 0 || s.cy <= 0) return;
  RECT r{0, 0, s.cx, s.cy};
  // Grows the client size by the borders: a 32 by 32 image in a window with a one-pixel border
  // gives -1, -1, 33, 33, so a window of 34 by 34.
  AdjustWindowRectEx(&r, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
  SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Returns the previous handle without destroying it, so its fate is left to the sender of the
// message. The kind must be stored before FitToImage, which measures by it.
HANDLE Static::SetImage(UINT type, HANDLE image) {
  HANDLE old = image_;
  image_ = image;
  imageType_ = type;
  FitToImage();
  InvalidateRect(hwnd_, nullptr, TRUE);
  return old;
}

void Static::PaintText(HDC dc, const RECT& rc) {
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  UINT format = DT_EXPANDTABS;
  switch (Type()) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    // Assigns instead of adding, so simple text loses the tab expansion too.
    case SS_SIMPLE: format = DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: break;
    default: format |= DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapping has to go.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  // The ellipsis bits form one value: SS_WORDELLIPSIS is the other two combined, so testing single
  // bits would confuse them.
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
  }
  std::string text = TextOf(hwnd_);
  RECT r = rc;
  if (!IsWindowEnabled(hwnd_)) DrawDisabledText(dc, text.c_str(), static_cast<int>(text.size()), r, format);
  else DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

void Static::PaintImage(HDC dc, const RECT& rc) {
  if (!image_) return;
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  SIZE s = ImageSize(image_, imageType_);
  int x = rc.left, y = rc.top;
  if (style & SS_CENTERIMAGE) {
    // An image of 32 in a client width of 100 starts at 34. One wider than the client gets a
    // negative start and is cut on both sides.
    x = (rc.left + rc.right - s.cx) / 2;
    y = (rc.top + rc.bottom - s.cy) / 2;
  }
  if (imageType_ == IMAGE_ICON) {
    DrawIconEx(dc, x, y, static_cast<HICON>(image_), s.cx, s.cy, 0, nullptr, DI_NORMAL);
    return;
  }
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, image_);
  BitBlt(dc, x, y, s.cx, s.cy, mem, 0, 0, SRCCOPY);
  // A bitmap can be selected into one DC at a time, so image_ is released before the DC goes.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void Static::Paint(HDC dc) {
  RECT rc;
  GetClientRect(hwnd_, &rc);
  UINT type = Type();
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYRECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); return;
    case SS_WHITERECT: FillRect(dc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); return;
    case SS_BLACKFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DDKSHADOW)); return;
    case SS_GRAYFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DSHADOW)); return;
    case SS_WHITEFRAME: FrameRect(dc, &rc, GetSysColorBrush(COLOR_3DHILIGHT)); return;
    case SS_ETCHEDHORZ: DrawEdge(dc, &rc, EDGE_ETCHED, BF_TOP); return;
    case SS_ETCHEDVERT: DrawEdge(dc, &rc, EDGE_ETCHED, BF_LEFT); return;
    case SS_ETCHEDFRAME: DrawEdge(dc, &rc, EDGE_ETCHED, BF_RECT); return;
    // The structure can live on the stack because SendMessageA returns after the parent has drawn.
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_STATIC;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = IsWindowEnabled(hwnd_) ? 0 : ODS_DISABLED;
      dis.hwndItem = hwnd_;
      dis.hDC = dc;
      dis.rcItem = rc;
      if (HWND parent = GetParent(hwnd_)) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      return;
    }
  }
  if (!IsTextType(type) && !IsImageType(type)) return;
  // The parent may change colours and modes in the DC while answering WM_CTLCOLORSTATIC; RestoreDC
  // undoes that along with the font.
  int saved = SaveDC(dc);
  SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(SYSTEM_FONT));
  HWND parent = GetParent(hwnd_);
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd_)))
                        : nullptr;
  // Without a parent, or when it returns no brush, the system colours are used. Neither brush is
  // deleted here, since neither was created here.
  if (!brush) {
    brush = GetSysColorBrush(COLOR_BTNFACE);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  FillRect(dc, &rc, brush);
  // Keeps the text from painting its own background over the brush.
  SetBkMode(dc, TRANSPARENT);
  if (IsImageType(type)) PaintImage(dc, rc);
  else PaintText(dc, rc);
  RestoreDC(dc, saved);
}

void Static::Created(const CREATESTRUCTA* cs) {
  // The name in CREATESTRUCTA can be an ordinal in place of a pointer, and reading that as a
  // string would fault.
  if (IsImageType(Type()) && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
    LoadImageFromText(cs->lpszName);
}

LRESULT Static::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = hwnd_;
  switch (msg) {
    case WM_NCCREATE: {
      // The class registers while the library loads, too early to load a cursor: its first window does.
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(Proc) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      // A sunken static is one with a static edge.
      LONG_PTR ex = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
      if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & SS_SUNKEN) && !(ex & WS_EX_STATICEDGE))
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, ex | WS_EX_STATICEDGE);
      // DefWindowProcA still has to see the message: it stores the window text and returns the
      // TRUE that lets creation go on.
      break;
    }
    case WM_CREATE:
      Created(reinterpret_cast<const CREATESTRUCTA*>(lParam));
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY the mouse goes to the window beneath, so a label does not block clicks.
      if (!(GetWindowLongPtrA(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND:
      // Paint fills the whole client area for these types, so erasing first would just flicker.
      if (IsTextType(Type()) || IsImageType(Type())) return 1;
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETTEXT: {
      // The text is stored first; for image types it is then taken as the name of a resource to
      // load.
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      if (IsImageType(Type())) LoadImageFromText(reinterpret_cast<LPCSTR>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_LBUTTONDOWN:
      Notify(STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      Notify(STN_DBLCLK);
      return 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON:
      return imageType_ == IMAGE_ICON ? reinterpret_cast<LRESULT>(image_) : 0;
    case STM_SETIMAGE:
      if (wParam != IMAGE_ICON && wParam != IMAGE_BITMAP && wParam != IMAGE_CURSOR) return 0;
      // A cursor is kept as an icon, as both are drawn by DrawIconEx.
      return reinterpret_cast<LRESULT>(SetImage(wParam == IMAGE_BITMAP ? IMAGE_BITMAP : IMAGE_ICON,
                                                reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
      // Just bitmap or not is compared, so asking for a cursor also returns an icon.
      if ((wParam == IMAGE_BITMAP) != (imageType_ == IMAGE_BITMAP)) return 0;
      return reinterpret_cast<LRESULT>(image_);
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace controls
