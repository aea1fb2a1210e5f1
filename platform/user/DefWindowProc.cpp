// What a window does with a message its own procedure leaves alone.
#include <algorithm>
#include <cstring>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// A background from 1 to COLOR_GRADIENTINACTIVECAPTION + 1 is a system colour index plus one, not
// a handle: COLOR_WINDOW + 1 is 6 and yields the brush of colour 5. The offset keeps colour 0
// apart from null, which comes back as null and means no background.
HBRUSH ClassBrush(Window* w) {
  HBRUSH b = w->cls->background;
  uintptr_t v = reinterpret_cast<uintptr_t>(b);
  if (v && v <= COLOR_GRADIENTINACTIVECAPTION + 1) return GetSysColorBrush(static_cast<int>(v - 1));
  return b;
}

// Alt opens the menu bar only when pressed and released with no other key between.
thread_local bool t_altAlone = false;
// The F10 held down came with Shift: it asked for a context menu.
thread_local bool t_shiftF10 = false;

// Opposite edges and opposite corners share a cursor because they are dragged along the same line;
// any other hit code gets the arrow.
LPCSTR CursorFor(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
  }
  return IDC_ARROW;
}

LRESULT SysCommand(HWND hwnd, Window* w, WPARAM wParam, LPARAM lParam) {
  // The low four bits carry a hit code or sizing edge, so they are masked off to find the command:
  // SC_MOVE | HTCAPTION is 0xF012 and matches SC_MOVE, 0xF010. The move and menu handlers still
  // get the whole wParam.
  switch (wParam & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
      RunMoveSizeLoop(hwnd, wParam);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(hwnd, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case SC_CLOSE:
      // Alt+F4 and a double click on the system menu both arrive here as SC_CLOSE, so this one
      // test covers them for a CS_NOCLOSE class. A WM_CLOSE sent directly does not pass through
      // it.
      if (!(w->cls->style & CS_NOCLOSE)) Send(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
      if (g_menuSysCommand) return g_menuSysCommand(hwnd, wParam, lParam);
      return 0;
    case SC_VSCROLL:
    case SC_HSCROLL:
      if (g_trackScrollBar)
        g_trackScrollBar(hwnd, (wParam & 0xFFF0) == SC_VSCROLL ? HTVSCROLL : HTHSCROLL,
                         POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
  }
  return 0;
}

}  // namespace
}  // namespace user

using namespace user;

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE: {
      // The name may be an integer resource id in place of a pointer, and reading it as a string
      // would fault. Returning TRUE lets creation go on.
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      // One cast serves both forms of the message: lParam points either to a RECT or to
      // NCCALCSIZE_PARAMS, which begins with the rectangle to adjust.
      if (lParam) CalcNonClient(w, reinterpret_cast<RECT*>(lParam));
      return 0;
    case WM_NCHITTEST:
      return HitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      PaintNonClient(w, w->ncActive);
      return 0;
    case WM_NCACTIVATE:
      // The state is stored even while the window is hidden, so that a later WM_NCPAINT draws the
      // caption correctly.
      w->ncActive = wParam != 0;
      if (IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair must run: it validates the update region, and without it
      // WM_PAINT would keep coming back.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = ClassBrush(w);
      // Zero reports that the background was not erased, leaving that to the painting code.
      if (!brush) return 0;
      RECT r;
      GetClipBox(reinterpret_cast<HDC>(wParam), &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      return 1;
    }
    case WM_ICONERASEBKGND:
      return 0;
    case WM_SETTEXT: {
      w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (w->native) backend::Current().SetNativeTitle(hwnd, mbcs::Utf8FromAnsi(w->text));
      // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
      // test would also accept a window with only a border.
      if ((w->style & WS_CAPTION) == WS_CAPTION && IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
      return TRUE;
    }
    case WM_GETTEXT: {
      if (!lParam || wParam == 0) return 0;
      char* out = reinterpret_cast<char*>(lParam);
      // wParam counts the terminator, so a buffer of 5 takes at most 4 bytes of text. The zero
      // check above keeps the subtraction from wrapping.
      size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      // A double-byte character is never cut in half.
      if (n < w->text.size() && n > 0) {
        // The walk starts at the beginning because a byte alone does not show whether it is the
        // second half of a character. With one single-byte and two double-byte characters (5
        // bytes) and n at 4, i goes 1, 3, 5; having passed n, it cuts the copy to 3.
        size_t i = 0;
        while (i < n) i += mbcs::CharLength(w->text.data() + i, w->text.data() + w->text.size());
        if (i > n) n = i - 2;
      }
      std::memcpy(out, w->text.data(), n);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return SysCommand(hwnd, w, wParam, lParam);
    case WM_NCLBUTTONDOWN: {
      int hit = static_cast<int>(wParam);
      HWND top = GetAncestor(hwnd, GA_ROOT);
      if (top && top != GetActiveWindow()) SetActiveWindow(top);
      // Activation runs window procedures, which may have destroyed this window, so it is checked
      // before more is sent to it.
      if (!IsWindow(hwnd)) return 0;
      // These commands are sent, not run directly, so that the window's own procedure can handle
      // or refuse them first.
      if (hit == HTCAPTION) return Send(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      // The eight border codes run from HTLEFT, 10, to HTBOTTOMRIGHT, 17, and become SC_SIZE + 1
      // to SC_SIZE + 8, which fits in the four bits SysCommand masks off.
      if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        return Send(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
      if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        TrackCaptionButton(hwnd, hit);
        return 0;
      }
      if (hit == HTSYSMENU || hit == HTMENU) return Send(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + hit, lParam);
      if (hit == HTVSCROLL) return Send(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
      if (hit == HTHSCROLL) return Send(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      // A second quick press on a scroll bar scrolls again.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL) return DefWindowProcA(hwnd, WM_NCLBUTTONDOWN, wParam, lParam);
      // Tested before the maximize box, so a minimized window is restored even if it cannot be
      // maximized.
      if (wParam == HTCAPTION && (w->style & WS_MINIMIZE)) return Send(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
        return Send(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      if (wParam == HTSYSMENU) return Send(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    case WM_SETCURSOR: {
      // HTERROR is -2 and arrives as 0xFFFE in the low word; without the signed cast the
      // comparison below would never match.
      LRESULT hit = static_cast<SHORT>(LOWORD(lParam));
      // The parent is asked first, and its own default handling asks its parent in turn; TRUE from
      // any of them means the cursor is settled.
      if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop())
        if (Send(w->parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (hit == HTERROR) {
        UINT mouse = HIWORD(lParam);
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN) {
          // A press on a window that a popup of its own keeps disabled points to the popup.
          if (HWND popup = BlockingPopup(GetAncestor(hwnd, GA_ROOT))) {
            BringToFront(popup);
            FlashCaption(popup);
          }
          MessageBeep(0);
        }
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return FALSE;
      }
      if (hit == HTCLIENT) {
        // A class without a cursor leaves the current one alone, so the program can set its own.
        if (w->cls->cursor) SetCursor(w->cls->cursor);
        return FALSE;
      }
      SetCursor(LoadCursorA(nullptr, CursorFor(hit)));
      return FALSE;
    }
    case WM_MOUSEACTIVATE:
      if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop()) {
        // A nonzero answer from the parent decides; otherwise the click activates.
        LRESULT r = Send(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (wp && !(wp->flags & SWP_NOSIZE) && !(w->style & WS_MINIMIZE) &&
          ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) {
        MINMAXINFO mmi;
        GetMinMaxInfo(w, &mmi);
        // A maximized window keeps the size it was given; the tracking limits apply to the others.
        if (!(w->style & WS_MAXIMIZE)) {
          // std::clamp needs its lower bound not above the upper. With a minimum of 200 and a
          // maximum of 150 both bounds become 200, so the minimum wins.
          wp->cx = std::clamp<int>(wp->cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
          wp->cy = std::clamp<int>(wp->cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
        }
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      // Copied before WM_MOVE is sent, since its handler may move, resize or destroy the window;
      // hence also the IsWindow test before WM_SIZE.
      RECT c = w->clientRect;
      if (!(wp->flags & SWP_NOMOVE))
        Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + c.left, w->rect.top + c.top));
      if (!(wp->flags & SWP_NOSIZE) && IsWindow(hwnd)) {
        WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        Send(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
      return 0;
    case WM_SETREDRAW: {
      // Only the style bit changes, under the window lock. Nothing is repainted when drawing is
      // turned back on, so the caller must invalidate the window.
      std::lock_guard<std::recursive_mutex> lock(Lock());
      if (wParam) w->style |= WS_VISIBLE;
      else w->style &= ~WS_VISIBLE;
      return 0;
    }
    case WM_KEYDOWN:
      t_altAlone = false;
      return 0;
    case WM_KEYUP:
      // The Application key asks for the context menu from the keyboard: no point.
      if (wParam == VK_APPS) Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
      return 0;
    // Bit 30 of lParam is set on auto-repeat, so Alt held on after another key does not count as
    // alone again. Bit 29 is set while Alt is down; F10 arrives as a system key even without it.
    case WM_SYSKEYDOWN:
      if (wParam != VK_MENU) t_altAlone = false;
      else if (!(lParam & (1 << 30))) t_altAlone = true;
      // So does Shift+F10, whose release then opens no menu.
      t_shiftF10 = wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && !(lParam & (1 << 29));
      if (t_shiftF10) {
        Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
        return 0;
      }
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        // Posted, not sent, so this key message is finished before the window closes. It goes to
        // the root because the focus is often in a child.
        PostMessageA(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
      }
      return 0;
    case WM_SYSKEYUP: {
      // Both flags are read before they are reset below, so the next key press starts afresh.
      bool alone = (wParam == VK_F10 && !t_shiftF10) || (wParam == VK_MENU && t_altAlone);
      t_altAlone = false;
      if (wParam == VK_F10) t_shiftF10 = false;
      if (alone && g_menuSysCommand) return Send(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    case WM_SYSCHAR:
      // With Alt down the character goes to the root window's menu as a mnemonic. Otherwise it has
      // no use here and beeps, except Escape.
      if (g_menuSysCommand && (lParam & (1 << 29)))
        return Send(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      if (wParam != VK_ESCAPE) MessageBeep(0);
      return 0;
    case WM_CANCELMODE:
      CancelMenuOf(hwnd);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      bool face = msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORMSGBOX;
      if (msg == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
      }
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(face ? COLOR_BTNFACE : COLOR_WINDOW));
      // The brush matches the background colour just set, so the text's background blends with the
      // fill. It belongs to the system, and the control must not delete it.
      return reinterpret_cast<LRESULT>(GetSysColorBrush(face ? COLOR_BTNFACE : COLOR_WINDOW));
    }
    case WM_RBUTTONUP: {
      // Releasing the right button asks for the context menu, at the screen point.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &pt);
      Send(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
      // Each child hands the message to its parent, so it climbs until some procedure handles it
      // or a top-level window drops it. Both messages carry screen coordinates, so lParam needs no
      // conversion.
      if ((w->style & WS_CHILD) && w->parent && w->parent != Desktop())
        return Send(w->parent->handle, msg, wParam, lParam);
      return 0;
    case WM_SETICON: {
      // The previous icon is returned to the sender, and nothing here destroys it.
      HICON old = wParam == ICON_SMALL ? w->iconSmall : w->iconBig;
      if (wParam == ICON_SMALL) w->iconSmall = reinterpret_cast<HICON>(lParam);
      else w->iconBig = reinterpret_cast<HICON>(lParam);
      if ((w->style & WS_CAPTION) == WS_CAPTION && IsVisibleChain(w)) PaintNonClient(w, w->ncActive);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->iconSmall : w->iconBig);
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
      return -1;  // the list box takes its default action
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI
  }
  return 0;
}
