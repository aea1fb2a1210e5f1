/*
 * Turns a list box into a drag source by replacing its window procedure and hanging a DragList
 * object on the window as a property. A press on an item asks the parent whether to begin; while
 * the drag runs, mouse moves and a timer report the pointer, and the parent's answers pick the
 * cursor. The drag ends with a drop or a cancel message. The parent can call ItemFromPt to find
 * the item under the pointer and DrawInsert to mark the place; the scroll clock and the mark
 * behind these are shared by all lists.
 */
#include "controls/DragList.h"

#include "base/winbase.h"
#include "user/winuser.h"

namespace controls {
namespace {

const char kProp[] = "DragList";
// While the pointer is held above or below the list, the parent hears of it this often,
// so that LBItemFromPt can keep scrolling.
const UINT_PTR kDragTimer = 0xFFF7;
const UINT kDragTick = 100;
// LBItemFromPt scrolls at most one item per this many milliseconds.
const DWORD kScrollInterval = 200;

// The insertion mark DrawInsert last drew.
struct InsertMark {
  HWND parent = nullptr;
  // In client coordinates of `parent`, ready for InvalidateRect when the mark is erased.
  RECT rect{};
  bool shown = false;
} g_mark;

DWORD g_lastScroll = 0;
// Set once g_lastScroll holds a real tick, so that the very first scroll never has to wait.
bool g_scrolled = false;

// An arrow cursor with a small box beside it, and a plus in the box for copying.
HCURSOR MakeDragCursor(bool copy) {
  const int size = 32;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
  HBITMAP color = CreateBitmap(size, size, 1, 32, nullptr);
  RECT all{0, 0, size, size};
  static const POINT arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
  RECT box{10, 18, 22, 28};
  HGDIOBJ oldBitmap = SelectObject(dc, mask);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // White in the mask lets the screen through and black makes the shape opaque. The colour bitmap
  // must stay black wherever the mask is white, or those pixels would invert the screen.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Polygon(dc, arrow, 7);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  SelectObject(dc, color);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  Polygon(dc, arrow, 7);
  Rectangle(dc, box.left, box.top, box.right, box.bottom);
  if (copy) {
    MoveToEx(dc, 13, 23, nullptr);
    LineTo(dc, 19, 23);
    MoveToEx(dc, 16, 20, nullptr);
    LineTo(dc, 16, 26);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  // Both bitmaps must be out of the device context before CreateIconIndirect reads them. It makes
  // its own copies, so they are deleted afterwards.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  ICONINFO info{FALSE, 0, 0, mask, color};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return cursor;
}

void DrawArrow(HDC dc, const RECT& r) {
  int x = r.left, y = (r.top + r.bottom) / 2;
  POINT pts[] = {{x, y - 2}, {x + 6, y - 2}, {x + 6, y - 6}, {x + 12, y}, {x + 6, y + 6}, {x + 6, y + 2}, {x, y + 2}};
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Polygon(dc, pts, 7);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

POINT ScreenPoint(HWND hwnd, LPARAM lParam) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(hwnd, &p);
  return p;
}

POINT CursorNow() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

}  // namespace

UINT DragList::Message() {
  static UINT message = RegisterWindowMessageA(DRAGLISTMSGSTRING);
  return message;
}

// Calling this again for the same list box changes nothing and still succeeds. The property is set
// before the procedure is swapped, because Proc finds its object through it.
BOOL DragList::Make(HWND listBox) {
  if (!IsWindow(listBox)) return FALSE;
  if (GetPropA(listBox, kProp)) return TRUE;
  Message();
  auto old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(listBox, GWLP_WNDPROC));
  auto* d = new DragList(listBox, old);
  SetPropA(listBox, kProp, d);
  SetWindowLongPtrA(listBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DragList::Proc));
  return TRUE;
}

LRESULT CALLBACK DragList::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = static_cast<DragList*>(GetPropA(hwnd, kProp));
  if (!d) return DefWindowProcA(hwnd, msg, wParam, lParam);
  return d->Handle(msg, wParam, lParam);
}

// The message is sent, not posted, so the parent's answer comes back as the result. The parent may
// destroy the list box meanwhile, which is why callers test the window before going on.
LRESULT DragList::Notify(UINT code, POINT screen) {
  HWND parent = GetParent(hwnd_);
  if (!parent) return 0;
  DRAGLISTINFO info{code, hwnd_, screen};
  return SendMessageA(parent, Message(), static_cast<WPARAM>(GetDlgCtrlID(hwnd_)), reinterpret_cast<LPARAM>(&info));
}

// An answer other than the three cursor codes leaves the cursor as it is.
void DragList::ShowCursorFor(LRESULT answer) {
  static HCURSOR copy = MakeDragCursor(true);
  static HCURSOR move = MakeDragCursor(false);
  switch (answer) {
    case DL_STOPCURSOR: SetCursor(LoadCursorA(nullptr, IDC_NO)); break;
    case DL_COPYCURSOR: SetCursor(copy); break;
    case DL_MOVECURSOR: SetCursor(move); break;
  }
}

void DragList::Finish(UINT code, POINT screen) {
  HWND self = hwnd_;
  // Cleared before the capture is released: the WM_CAPTURECHANGED that follows would otherwise
  // report a cancel on top of `code`.
  dragging_ = false;
  KillTimer(self, kDragTimer);
  // The list box ends its own press when it loses the capture.
  if (GetCapture() == self) ReleaseCapture();
  if (!IsWindow(self)) return;
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  Notify(code, screen);
}

LRESULT DragList::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND self = hwnd_;
  switch (msg) {
    case WM_LBUTTONDOWN: {
      // The list box selects the pressed item first: the parent drags the selection.
      LRESULT r = CallWindowProcA(old_, self, msg, wParam, lParam);
      if (!IsWindow(self) || dragging_) return r;
      POINT p = ScreenPoint(self, lParam);
      if (ItemFromPt(self, p, FALSE) < 0) return r;
      // The drag state is set up only after the parent has agreed and the window is known to have
      // survived the question.
      if (!Notify(DL_BEGINDRAG, p) || !IsWindow(self)) return r;
      dragging_ = true;
      if (GetCapture() != self) SetCapture(self);
      SetTimer(self, kDragTimer, kDragTick, nullptr);
      return r;
    }
    case WM_MOUSEMOVE:
      if (!dragging_) break;
      ShowCursorFor(Notify(DL_DRAGGING, ScreenPoint(self, lParam)));
      return 0;
    case WM_TIMER:
      if (wParam != kDragTimer) break;
      if (dragging_) {
        POINT p = CursorNow(), c = p;
        ScreenToClient(self, &c);
        RECT client;
        GetClientRect(self, &client);
        // Inside the list's height the mouse moves are enough. Above or below it a still pointer
        // sends none, so the timer repeats the report.
        if (c.y < 0 || c.y >= client.bottom) ShowCursorFor(Notify(DL_DRAGGING, p));
      }
      return 0;
    case WM_LBUTTONUP:
      if (!dragging_) break;
      Finish(DL_DROPPED, ScreenPoint(self, lParam));
      return 0;
    case WM_RBUTTONDOWN:
      if (!dragging_) break;
      Finish(DL_CANCELDRAG, ScreenPoint(self, lParam));
      return 0;
    case WM_KEYDOWN:
      if (!dragging_ || wParam != VK_ESCAPE) break;
      Finish(DL_CANCELDRAG, CursorNow());
      return 0;
    case WM_CAPTURECHANGED:
      if (!dragging_) break;
      // Something else took the capture. The drag is cancelled here, and the list box then gets
      // the message too, to end its own press.
      dragging_ = false;
      KillTimer(self, kDragTimer);
      Notify(DL_CANCELDRAG, CursorNow());
      if (!IsWindow(self)) return 0;
      break;
    case WM_SETCURSOR:
      if (dragging_) return TRUE;
      break;
    case WM_NCDESTROY: {
      // The old procedure is kept in a local because the object is gone before the last call to
      // it.
      WNDPROC old = old_;
      RemovePropA(self, kProp);
      SetWindowLongPtrA(self, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
      delete this;
      return CallWindowProcA(old, self, msg, wParam, lParam);
    }
  }
  return CallWindowProcA(old_, self, msg, wParam, lParam);
}

int DragList::ItemFromPt(HWND listBox, POINT pt, BOOL autoScroll) {
  if (!IsWindow(listBox)) return -1;
  POINT c = pt;
  ScreenToClient(listBox, &c);
  RECT client;
  GetClientRect(listBox, &client);
  int top = static_cast<int>(SendMessageA(listBox, LB_GETTOPINDEX, 0, 0));
  if (PtInRect(&client, c)) {
    int height = static_cast<int>(SendMessageA(listBox, LB_GETITEMHEIGHT, 0, 0));
    int count = static_cast<int>(SendMessageA(listBox, LB_GETCOUNT, 0, 0));
    if (height <= 0) return -1;
    // With top = 3, items 16 high and c.y = 40, the index is 3 + 2 = 5. Blank space below the last
    // item gives -1.
    int index = top + c.y / height;
    return index < count ? index : -1;
  }
  if (!autoScroll || (c.y >= 0 && c.y < client.bottom)) return -1;
  DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps round to zero.
  if (g_scrolled && now - g_lastScroll < kScrollInterval) return -1;
  g_scrolled = true;
  g_lastScroll = now;
  if (c.y < 0) {
    if (top > 0) SendMessageA(listBox, LB_SETTOPINDEX, top - 1, 0);
  } else {
    SendMessageA(listBox, LB_SETTOPINDEX, top + 1, 0);
  }
  return -1;
}

void DragList::DrawInsert(HWND parent, HWND listBox, int item) {
  if (!IsWindow(parent) || !IsWindow(listBox)) return;
  bool show = false;
  RECT mark{};
  int count = static_cast<int>(SendMessageA(listBox, LB_GETCOUNT, 0, 0));
  // An item equal to count marks the end of the list, below the last item. Values outside 0 to
  // count show nothing, so they just erase the old mark.
  if (item >= 0 && item <= count) {
    RECT ir{};
    int y = 0;
    if (item < count) {
      SendMessageA(listBox, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&ir));
      y = ir.top;
    } else if (count > 0) {
      SendMessageA(listBox, LB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&ir));
      y = ir.bottom;
    }
    RECT client;
    GetClientRect(listBox, &client);
    if (y >= 0 && y <= client.bottom) {
      POINT at{0, y};
      MapWindowPoints(listBox, parent, &at, 1);
      RECT lb;
      GetWindowRect(listBox, &lb);
      MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&lb), 2);
      // A 13 by 13 box left of the list, centred on the gap: a left edge of 100 and at.y = 50 give
      // 86 to 99 across and 44 to 57 down.
      mark = RECT{lb.left - 14, at.y - 6, lb.left - 1, at.y + 7};
      show = true;
    }
  }
  // A mark that has not moved stays as drawn, which avoids flicker during a drag.
  if (g_mark.shown && show && g_mark.parent == parent && EqualRect(&g_mark.rect, &mark)) return;
  if (g_mark.shown) {
    g_mark.shown = false;
    if (IsWindow(g_mark.parent)) {
      InvalidateRect(g_mark.parent, &g_mark.rect, TRUE);
      // The parent repaints at once, so the old arrow is gone before the new one is drawn.
      UpdateWindow(g_mark.parent);
    }
  }
  if (!show) return;
  HDC dc = GetDC(parent);
  DrawArrow(dc, mark);
  ReleaseDC(parent, dc);
  g_mark = InsertMark{parent, mark, true};
}

}  // namespace controls

BOOL WINAPI MakeDragList(HWND listBox) { return controls::DragList::Make(listBox); }

void WINAPI DrawInsert(HWND parent, HWND listBox, int item) { controls::DragList::DrawInsert(parent, listBox, item); }

int WINAPI LBItemFromPt(HWND listBox, POINT pt, BOOL autoScroll) {
  return controls::DragList::ItemFromPt(listBox, pt, autoScroll);
}
