#include "ole/DragLoop.h"

#include <iterator>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "gdi/wingdi.h"
#include "framework/Wnd.h"
#include "ole/DropTracker.h"
#include "ole/OleDataObject.h"
#include "ole/OleDropSource.h"
#include "shell/DroppedFiles.h"
#include "user/UserInternal.h"
#include "user/clipboardapi.h"

namespace ole {
namespace {

// The mouse can be captured only for a window of the calling thread, so windows of other threads,
// and null, are refused.
bool OwnWindow(HWND hwnd) {
  return hwnd && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

// The drag cursors: the arrow with a page below it, and for a copy a plus beside the
// page, for a link a bent arrow. Drawn once in colour and once as the mask.
enum class Mark { Move, Copy, Link };

// In the mask both fill and outline are black, so the whole shape covers the screen; the colour
// pass gives it a white fill. The strokes inside the small box are skipped for the mask, where
// that area is black already.
void DrawCursor(HDC dc, Mark mark, bool mask) {
  HBRUSH fill = static_cast<HBRUSH>(GetStockObject(mask ? BLACK_BRUSH : WHITE_BRUSH));
  HPEN outline = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  HGDIOBJ oldPen = SelectObject(dc, outline);
  const POINT arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
  Polygon(dc, arrow, static_cast<int>(std::size(arrow)));
  Rectangle(dc, 7, 18, 19, 28);
  if (mark == Mark::Copy) {
    Rectangle(dc, 16, 21, 25, 30);
    if (!mask) {
      MoveToEx(dc, 18, 25, nullptr);
      LineTo(dc, 23, 25);
      MoveToEx(dc, 20, 23, nullptr);
      LineTo(dc, 20, 28);
    }
  } else if (mark == Mark::Link) {
    Rectangle(dc, 16, 21, 25, 30);
    if (!mask) {
      MoveToEx(dc, 18, 28, nullptr);
      LineTo(dc, 18, 24);
      LineTo(dc, 22, 24);
      const POINT head[] = {{21, 22}, {23, 24}, {21, 26}};
      Polyline(dc, head, 3);
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

HCURSOR MakeCursor(Mark mark) {
  const int size = 32;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP color = CreateCompatibleBitmap(screen, size, size);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  RECT all{0, 0, size, size};
  // Colour black and mask white where the screen shows through.
  HGDIOBJ old = SelectObject(dc, color);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  DrawCursor(dc, mark, false);
  SelectObject(dc, mask);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawCursor(dc, mark, true);
  // The bitmaps must be out of the DC before the cursor is made from them and before they are
  // deleted.
  SelectObject(dc, old);
  // FALSE asks for a cursor, not an icon, so the hot spot (0, 0) counts: it is the tip of the
  // arrow polygon.
  ICONINFO info{FALSE, 0, 0, mask, color};
  HCURSOR cursor = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps, so these are still ours to delete.
  DeleteObject(mask);
  DeleteObject(color);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return cursor;
}

// The text and files a data object holds, as other programs are offered them: the
// Unicode text when there is one, so that a text the code page cannot hold arrives whole.
backend::DragOffer OfferOf(COleDataObject& data) {
  backend::DragOffer offer;
  if (HGLOBAL h = data.GetGlobalData(CF_UNICODETEXT)) {
    const char16_t* units = static_cast<const char16_t*>(GlobalLock(h));
    size_t n = 0, max = GlobalSize(h) / sizeof(char16_t);
    while (units && n < max && units[n]) ++n;
    if (units) offer.text = mbcs::Utf8FromUtf16(std::u16string(units, n));
    offer.hasText = units != nullptr;
    GlobalUnlock(h);
    GlobalFree(h);
  } else if (HGLOBAL t = data.GetGlobalData(CF_TEXT)) {
    const char* bytes = static_cast<const char*>(GlobalLock(t));
    if (bytes) offer.text = mbcs::Utf8FromAnsi(std::string(bytes, strnlen(bytes, GlobalSize(t))));
    offer.hasText = bytes != nullptr;
    GlobalUnlock(t);
    GlobalFree(t);
  }
  if (HGLOBAL files = data.GetGlobalData(CF_HDROP)) {
    for (const std::string& path : shell::DropPaths(files)) offer.paths.push_back(mbcs::Utf8FromAnsi(path));
    GlobalFree(files);
  }
  return offer;
}

class Drag {
 public:
  Drag(DataObject* data, COleDropSource* source, DWORD allowed)
      : source_(source), allowed_(allowed), tracker_(&data_, allowed) {
    data_.Attach(data, FALSE);
  }

  HRESULT Run(DWORD* effect);

 private:
  void Track(bool ask);
  void Feedback();

  COleDataObject data_;
  COleDropSource* source_;
  DWORD allowed_;
  DropTracker tracker_;
  POINT pt_{};
  DWORD keys_ = 0;
  bool outside_ = false;  // over another program's window
  // The target's last answer, limited to the allowed effects; it may also carry the scroll bit.
  DROPEFFECT effect_ = DROPEFFECT_NONE;
  // False until the first feedback, which must go out even though effect_ and shownEffect_ both
  // start as none.
  bool shown_ = false;
  DROPEFFECT shownEffect_ = DROPEFFECT_NONE;
};

void Drag::Track(bool ask) {
  // Another program's window is asked only when there is news for it, as a target of
  // this process is; its answers come meanwhile and are seen at the next asking.
  if (ask) {
    DWORD accepted = DROPEFFECT_NONE;
    outside_ = backend::Current().DragOutOver(pt_, RequestedEffect(keys_, allowed_), allowed_, &accepted);
    if (outside_) {
      tracker_.Leave();
      effect_ = accepted & allowed_;
    }
  }
  if (!outside_) effect_ = tracker_.Track(pt_, keys_, ask);
  Feedback();
}

// The source is asked only when the effect changes, which keeps idle turns from setting the cursor
// again.
void Drag::Feedback() {
  if (shown_ && effect_ == shownEffect_) return;
  shown_ = true;
  shownEffect_ = effect_;
  if (source_->GiveFeedback(effect_) == DRAGDROP_S_USEDEFAULTCURSORS) SetCursor(DragCursor(effect_));
}

HRESULT Drag::Run(DWORD* effect) {
  HWND capture = DragCaptureWindow();
  if (capture) SetCapture(capture);
  HCURSOR savedCursor = GetCursor();
  GetCursorPos(&pt_);
  keys_ = DragKeyState();
  backend::Current().BeginDragOut(OfferOf(data_));
  // The target is asked again at this pace while the pointer rests, so that it can
  // scroll. The timer and the drag to other programs end with the loop, however it ends.
  struct Ticks {
    UINT_PTR id = SetTimer(nullptr, 0, DD_DEFSCROLLINTERVAL, nullptr);
    ~Ticks() {
      KillTimer(nullptr, id);
      backend::Current().EndDragOut();
    }
  } ticks;
  const UINT_PTR tick = ticks.id;

  bool escape = false, ask = true;
  HRESULT result = DRAGDROP_S_CANCEL;
  DROPEFFECT done = DROPEFFECT_NONE;
  for (;;) {
    // The source decides on the buttons and keys before a target sees them.
    HRESULT q = source_->QueryContinueDrag(escape, keys_);
    if (q == DRAGDROP_S_DROP) {
      result = DRAGDROP_S_DROP;
      if (!(effect_ & ~DROPEFFECT_SCROLL)) tracker_.Leave();
      else if (outside_) done = backend::Current().DragOutDrop() & allowed_;
      else done = tracker_.Drop();
      break;
    }
    if (q != S_OK) {
      tracker_.Leave();
      break;
    }
    Track(ask);

    MSG m;
    if (!user::GetMessageFiltered(&m, nullptr, 0, 0, "the drag-and-drop loop")) {
      PostQuitMessage(static_cast<int>(m.wParam));
      tracker_.Leave();
      break;
    }
    ask = false;
    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
      ask = m.pt.x != pt_.x || m.pt.y != pt_.y;
      pt_ = m.pt;
    } else if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
      if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE)
        escape = true;
    } else if (m.message == WM_TIMER && !m.hwnd && m.wParam == tick) {
      ask = true;
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Another window taking the mouse ends the drag as Esc would.
    if (capture && GetCapture() != capture) escape = true;
    DWORD keys = DragKeyState();
    if (keys != keys_) ask = true;
    keys_ = keys;
  }
  if (capture && GetCapture() == capture) ReleaseCapture();
  SetCursor(savedCursor);
  if (effect) *effect = done;
  return result;
}

}  // namespace

HRESULT RunDragLoop(DataObject* data, COleDropSource* source, DWORD allowedEffects, DWORD* effect) {
  // Set before the arguments are checked, so the caller reads no effect also on E_INVALIDARG.
  if (effect) *effect = DROPEFFECT_NONE;
  if (!data || !source) return E_INVALIDARG;
  Drag drag(data, source, allowedEffects);
  return drag.Run(effect);
}

DWORD RequestedEffect(DWORD keys, DWORD allowed) {
  bool ctrl = keys & MK_CONTROL, shift = keys & MK_SHIFT;
  if (ctrl && shift && (allowed & DROPEFFECT_LINK)) return DROPEFFECT_LINK;
  if (shift && (allowed & DROPEFFECT_MOVE)) return DROPEFFECT_MOVE;
  for (DWORD e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (allowed & e) return e;
  return DROPEFFECT_NONE;
}

DWORD DragKeyState() {
  DWORD keys = 0;
  // GetKeyState sets the high bit for a key that is down, which makes the value negative.
  if (GetKeyState(VK_LBUTTON) < 0) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) keys |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) keys |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) keys |= MK_ALT;
  return keys;
}

HWND DragCaptureWindow() {
  if (OwnWindow(GetCapture())) return GetCapture();
  POINT pt;
  GetCursorPos(&pt);
  HWND under = WindowFromPoint(pt);
  if (OwnWindow(under)) return under;
  if (OwnWindow(GetFocus())) return GetFocus();
  if (OwnWindow(GetActiveWindow())) return GetActiveWindow();
  return nullptr;
}

HCURSOR DragCursor(DROPEFFECT effect) {
  // All three are made on the first call and kept for later ones, so callers must not destroy
  // them.
  static HCURSOR move = MakeCursor(Mark::Move);
  static HCURSOR copy = MakeCursor(Mark::Copy);
  static HCURSOR link = MakeCursor(Mark::Link);
  // The order settles combined effects: move and copy together (2 | 1 = 3) show the move cursor.
  if (effect & DROPEFFECT_MOVE) return move;
  if (effect & DROPEFFECT_COPY) return copy;
  if (effect & DROPEFFECT_LINK) return link;
  return LoadCursorA(nullptr, IDC_NO);
}

}  // namespace ole
