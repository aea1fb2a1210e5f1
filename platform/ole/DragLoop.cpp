/*
 * Runs one drag as a modal message loop on the calling thread. Each turn asks the drop source
 * whether to go on, finds the target under the pointer and tells it of entering, moving or
 * leaving, then waits for a message that may change the position, the keys or the Esc flag. The
 * target's last answer is kept in the Drag object: it picks the cursor and, when the source says
 * drop, decides between a drop and a leave. Mouse and keyboard messages end here; others are
 * dispatched, so a handler may destroy windows during the drag.
 */
#include "ole/DragLoop.h"

#include <iterator>

#include "base/winbase.h"
#include "gdi/wingdi.h"
#include "framework/Wnd.h"
#include "ole/DropTargets.h"
#include "ole/OleDataObject.h"
#include "ole/OleDropSource.h"
#include "ole/OleDropTarget.h"
#include "user/UserInternal.h"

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

class Drag {
 public:
  Drag(DataObject* data, COleDropSource* source, DWORD allowed)
      : source_(source), allowed_(allowed) {
    // FALSE leaves the reference with the caller, who must keep the data object alive for the
    // whole drag.
    data_.Attach(data, FALSE);
  }

  HRESULT Run(DWORD* effect);

 private:
  void Track(bool moved, bool keysChanged);
  void Leave();
  DROPEFFECT Answer(bool entering);
  DROPEFFECT Drop();
  void Feedback();
  CPoint ClientPoint() const {
    POINT p = pt_;
    ScreenToClient(window_, &p);
    return CPoint(p);
  }

  COleDataObject data_;
  COleDropSource* source_;
  DWORD allowed_;
  POINT pt_{};
  DWORD keys_ = 0;
  COleDropTarget* target_ = nullptr;
  // Set along with target_ and wnd_ in Track. Leave and Drop clear only target_, so this handle
  // may be stale while target_ is null.
  HWND window_ = nullptr;
  CWnd* wnd_ = nullptr;
  // The target's last answer, limited to the allowed effects; it may also carry the scroll bit.
  DROPEFFECT effect_ = DROPEFFECT_NONE;
  // False until the first feedback, which must go out even though effect_ and shownEffect_ both
  // start as none.
  bool shown_ = false;
  DROPEFFECT shownEffect_ = DROPEFFECT_NONE;
};

// The members are reset before the handler is called, so the drag has no target while it runs. A
// target whose window is gone is not told.
void Drag::Leave() {
  COleDropTarget* target = target_;
  target_ = nullptr;
  effect_ = DROPEFFECT_NONE;
  if (target && IsWindow(window_)) target->OnDragLeave(wnd_);
}

// Scrolling is asked about first; while the target answers with the scroll bit it is not asked for
// a drop effect.
DROPEFFECT Drag::Answer(bool entering) {
  CPoint client = ClientPoint();
  DROPEFFECT e = target_->OnDragScroll(wnd_, keys_, client);
  if (!(e & DROPEFFECT_SCROLL)) {
    e = entering ? target_->OnDragEnter(wnd_, &data_, keys_, client)
                 : target_->OnDragOver(wnd_, &data_, keys_, client);
  }
  // With only copy (1) allowed, an answer of move (2) becomes 2 & 1 = 0, no drop. The scroll bit
  // passes whatever is allowed.
  return e & (allowed_ | DROPEFFECT_SCROLL);
}

void Drag::Track(bool moved, bool keysChanged) {
  HWND hit = WindowFromPoint(pt_);
  HWND window = nullptr;
  COleDropTarget* now = FindTarget(hit, &window);
  // A window destroyed since the last turn takes its target with it, with no leave call.
  if (target_ && !IsWindow(window_)) {
    target_ = nullptr;
    effect_ = DROPEFFECT_NONE;
  }
  // The window is compared too, so that a change of window counts as leaving and entering even
  // when the target is the same. The old target hears of the leave before the new one is entered.
  if (now != target_ || window != window_) {
    Leave();
    target_ = now;
    window_ = window;
    wnd_ = CWnd::FromHandle(window);
    if (target_) effect_ = Answer(true);
  } else if (target_ && (moved || keysChanged)) {
    effect_ = Answer(false);
  }
  // A handler may have destroyed the window or revoked the target.
  if (target_ && (!IsWindow(window_) || target_->m_hWnd != window_)) {
    target_ = nullptr;
    effect_ = DROPEFFECT_NONE;
  }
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

DROPEFFECT Drag::Drop() {
  CPoint client = ClientPoint();
  DROPEFFECT offered = effect_ & ~DROPEFFECT_SCROLL;
  DROPEFFECT done = target_->OnDropEx(wnd_, &data_, offered, allowed_, client);
  // -1 from OnDropEx means it did not handle the drop, so OnDrop is tried. That one only says yes
  // or no: with copy offered, yes reports copy and no reports none.
  if (done == static_cast<DROPEFFECT>(-1))
    done = target_->OnDrop(wnd_, &data_, offered, client) ? offered : DROPEFFECT_NONE;
  // A drop ends the visit by itself, so the target gets no leave call after it.
  target_ = nullptr;
  return done & ~DROPEFFECT_SCROLL;
}

HRESULT Drag::Run(DWORD* effect) {
  HWND capture = DragCaptureWindow();
  // With the capture, mouse messages keep coming to this thread when the pointer is outside its
  // windows.
  if (capture) SetCapture(capture);
  HCURSOR savedCursor = GetCursor();
  GetCursorPos(&pt_);
  keys_ = DragKeyState();

  bool escape = false, first = true, moved = false, keysChanged = false;
  HRESULT result = DRAGDROP_S_CANCEL;
  DROPEFFECT done = DROPEFFECT_NONE;
  for (;;) {
    // The source decides on the buttons and keys before a target sees them.
    HRESULT q = source_->QueryContinueDrag(escape, keys_);
    if (q == DRAGDROP_S_DROP) {
      result = DRAGDROP_S_DROP;
      // An effect of scroll alone counts as none: the target is left, yet the result is still a
      // drop, with no effect done.
      if (target_ && (effect_ & ~DROPEFFECT_SCROLL)) done = Drop();
      else Leave();
      break;
    }
    if (q != S_OK) {
      Leave();
      break;
    }
    Track(first || moved, keysChanged);
    first = false;

    MSG m;
    if (!user::GetMessageFiltered(&m, nullptr, 0, 0, "the drag-and-drop loop")) {
      // The quit message taken here is posted again so that the outer message loop ends too.
      PostQuitMessage(static_cast<int>(m.wParam));
      Leave();
      break;
    }
    moved = false;
    if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
        (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK)) {
      // A button released on the same spot is no move; it shows up as a change of keys instead.
      moved = m.pt.x != pt_.x || m.pt.y != pt_.y;
      pt_ = m.pt;
    } else if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
      if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == VK_ESCAPE)
        escape = true;
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Another window taking the mouse ends the drag as Esc would.
    if (capture && GetCapture() != capture) escape = true;
    DWORD keys = DragKeyState();
    keysChanged = keys != keys_;
    keys_ = keys;
  }
  // Capture that has since gone to another window is left alone.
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
