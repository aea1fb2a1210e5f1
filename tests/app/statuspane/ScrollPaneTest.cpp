// The message pane over a frame's status bar: texts given to the bar slide in, drawn by
// the pane's worker thread, and the pane follows the bar's layout and the menus.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Script.h"
#include "controls/statusbarapi.h"
#include "framework/ClientDC.h"
#include "framework/FrameWnd.h"
#include "framework/SingleLock.h"
#include "res/resource.h"
#include "statuspane/ScrollPaneWnd.h"
#include "user/metricsapi.h"

namespace {

const COLORREF kInk = RGB(0, 0, 0);
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_COUNT};
// Long enough to be seen between frames, short enough for a test.
const UINT kStepTime = 10;

class PaneFrame : public CFrameWnd {
 public:
  CStatusBar m_wndStatusBar;
  CScrollPaneWnd m_wndScrollPane;
};

// The pane's client area as drawn, read between two frames of the worker.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;

  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool InkAt(int x, int y) const { return At(x, y) == kInk; }
  // The first and last rows and columns holding the text's colour; -1 without any.
  int InkTop() const { return Scan(true, false); }
  int InkBottom() const { return Scan(true, true); }
  int InkLeft() const { return Scan(false, false); }
  int InkRight() const { return Scan(false, true); }
  bool operator==(const Shot& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
  // A failed comparison shows the left end of both, ink as '#', the face colour as '.'.
  friend std::ostream& operator<<(std::ostream& os, const Shot& s) {
    os << s.width << "x" << s.height << ", ink in rows " << s.InkTop() << "-" << s.InkBottom() << ", columns "
       << s.InkLeft() << "-" << s.InkRight();
    for (int y = 0; y < s.height; ++y) {
      os << "\n";
      for (int x = 0; x < s.width && x < 100; ++x)
        os << (s.InkAt(x, y) ? '#' : s.At(x, y) == ::GetSysColor(COLOR_BTNFACE) ? '.' : '?');
    }
    return os;
  }

 private:
  int Scan(bool rows, bool fromEnd) const {
    int outer = rows ? height : width, inner = rows ? width : height;
    for (int i = 0; i < outer; ++i) {
      int k = fromEnd ? outer - 1 - i : i;
      for (int j = 0; j < inner; ++j)
        if (rows ? InkAt(j, k) : InkAt(k, j)) return k;
    }
    return -1;
  }
};

Shot Take(CScrollPaneWnd& pane) {
  CSingleLock lock(&pane.m_lock, TRUE);
  Shot s;
  CRect r;
  pane.GetClientRect(&r);
  s.width = r.Width();
  s.height = r.Height();
  HDC dc = ::GetDC(pane.m_hWnd);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) s.pixels.push_back(::GetPixel(dc, x, y));
  ::ReleaseDC(pane.m_hWnd, dc);
  return s;
}

// The pane's part of what the screen shows.
Shot OnScreen(CScrollPaneWnd& pane) {
  script::Pump();
  gfx::Surface screen = script::Headless().ComposeScreen();
  CRect r;
  pane.GetClientRect(&r);
  pane.ClientToScreen(&r);
  Shot s;
  s.width = r.Width();
  s.height = r.Height();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) s.pixels.push_back(gfx::ColorrefFromPixel(screen.At(x, y)));
  return s;
}

bool WorkerEnds(CScrollPaneWnd& pane) {
  return pane.m_hThread == nullptr || ::WaitForSingleObject(pane.m_hThread, 10000) == WAIT_OBJECT_0;
}

// How the pane paints a text that rests, when no worker draws.
Shot Painted(CScrollPaneWnd& pane) {
  pane.Invalidate();
  pane.UpdateWindow();
  return Take(pane);
}

// The message pane inside the bar's borders, in the bar's client coordinates, worked out
// from the status bar control itself.
CRect MessagePane(CStatusBar& bar, bool withVerticalBorder) {
  RECT part;
  bar.SendMessage(SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
  int borders[3] = {0, 0, 0};
  bar.SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
  int v = withVerticalBorder ? borders[1] : 0;
  return CRect(part.left + borders[0] + borders[2], part.top + v, part.right - borders[0] - borders[2],
               part.bottom - v);
}

CRect PlaceInBar(CScrollPaneWnd& pane) {
  CRect r;
  pane.GetWindowRect(&r);
  pane.GetParent()->ScreenToClient(&r);
  return r;
}

class ScrollPane : public ::testing::Test {
 protected:
  void TearDown() override {
    if (::IsWindow(hwnd_)) frame_->DestroyWindow();
    script::Headless().ClearScript();
  }

  // A frame with a status bar and the pane over its message pane, laid out.
  void Make(DWORD dwFlags, UINT nStepTime = kStepTime, DWORD dwFrameStyle = WS_OVERLAPPEDWINDOW) {
    frame_ = new PaneFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "pane", dwFrameStyle | WS_VISIBLE, CRect(0, 0, 640, 200)));
    hwnd_ = frame_->m_hWnd;
    ASSERT_TRUE(frame_->m_wndStatusBar.Create(frame_, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP,
                                              AFX_IDW_STATUS_BAR));
    ASSERT_TRUE(frame_->m_wndStatusBar.SetIndicators(kIndicators, 2));
    ASSERT_TRUE(Pane().Create(&frame_->m_wndStatusBar, dwFlags, nStepTime, 1));
    frame_->RecalcLayout();
    script::Pump();
  }
  CScrollPaneWnd& Pane() { return frame_->m_wndScrollPane; }
  CStatusBar& Bar() { return frame_->m_wndStatusBar; }
  // A text as the program gives it: the frame's message text, set on the status bar.
  void Say(const char* text) { frame_->SetMessageText(text); }
  // Says the text and follows the slide until the worker has ended: a shot of each
  // frame seen, the first taken at once, the last once the worker is gone.
  std::vector<Shot> Follow(const char* text) {
    std::vector<Shot> seen;
    Say(text);
    HANDLE worker = Pane().m_hThread;
    EXPECT_NE(worker, nullptr);
    if (worker == nullptr) return seen;
    for (;;) {
      bool ended = ::WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
      Shot s = Take(Pane());
      if (seen.empty() || !(s == seen.back())) seen.push_back(s);
      if (ended) break;
      ::Sleep(1);
    }
    return seen;
  }

  PaneFrame* frame_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(ScrollPane, IsAChildOfTheStatusBarOverItsMessagePane) {
  Make(SPW_VERTICAL | SPW_MENUWIDE);
  CScrollPaneWnd& pane = Pane();
  ASSERT_NE(pane.m_hWnd, nullptr);
  EXPECT_EQ(pane.GetParent(), &Bar());
  EXPECT_EQ(pane.GetDlgCtrlID(), 1);
  EXPECT_EQ(pane.GetStyle() & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
  char text[32] = "";
  ::GetWindowTextA(pane.m_hWnd, text, sizeof text);
  EXPECT_STREQ(text, "ScrollPaneWnd");
  EXPECT_EQ(::GetClassLongPtrA(pane.m_hWnd, GCLP_HBRBACKGROUND), static_cast<LONG_PTR>(COLOR_BTNFACE + 1));
  EXPECT_EQ(PlaceInBar(pane), MessagePane(Bar(), true));
  EXPECT_EQ(pane.m_cxGrip, 0);
  EXPECT_EQ(pane.m_nStepTime, kStepTime);
}

// Each text rises from the bottom edge and ends centred, as the pane itself paints it,
// an ampersand drawn as it is; the screen shows the same.
TEST_F(ScrollPane, ATextSlidesInAndRestsWhereThePanePaintsIt) {
  Make(SPW_VERTICAL | SPW_MENUWIDE);
  CScrollPaneWnd& pane = Pane();
  for (const char* text : {"abc", "a&b", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ監視"}) {
    SCOPED_TRACE(text);
    std::vector<Shot> frames = Follow(text);
    ASSERT_GE(frames.size(), 2u);
    EXPECT_FALSE(pane.m_bDrawing);
    const Shot& rest = frames.back();
    ASSERT_GE(rest.InkTop(), 0);
    EXPECT_FALSE(frames.front() == rest);
    for (size_t i = 1; i < frames.size(); ++i)
      if (frames[i].InkTop() >= 0 && frames[i - 1].InkTop() >= 0) {
        EXPECT_LE(frames[i].InkTop(), frames[i - 1].InkTop());
      }
    // The bar repaints its own text under the pane first, as it does for every text.
    EXPECT_EQ(rest, OnScreen(pane));
    EXPECT_EQ(rest, Painted(pane));

    // As wide as the text measures with the pane's font, with nothing taken as a prefix.
    CRect calc(0, 0, 0, 0);
    {
      CClientDC dc(&pane);
      HGDIOBJ old = dc.SelectObject(pane.m_font.m_hObject);
      dc.DrawText(text, -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      dc.SelectObject(old);
    }
    int inkWidth = rest.InkRight() - rest.InkLeft() + 1;
    EXPECT_LE(inkWidth, calc.Width());
    EXPECT_GE(inkWidth, calc.Width() - 2);
  }
}

TEST_F(ScrollPane, TheSameTextAgainStartsNoWorker) {
  Make(SPW_VERTICAL);
  Say("abc");
  ASSERT_TRUE(WorkerEnds(Pane()));
  HANDLE ended = Pane().m_hThread;
  Say("abc");
  EXPECT_FALSE(Pane().m_bDrawing);
  EXPECT_EQ(Pane().m_hThread, ended);
  EXPECT_EQ(::WaitForSingleObject(Pane().m_hThread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
}

// The second text takes over from the offset the first had reached: it is never drawn
// lower than that, and it is the one that rests. One worker draws both.
TEST_F(ScrollPane, ATextArrivingMidSlideCarriesOnFromThereAndRests) {
  Make(SPW_VERTICAL, 30);
  CScrollPaneWnd& pane = Pane();
  Say("first");
  HANDLE worker = pane.m_hThread;
  ASSERT_NE(worker, nullptr);
  int reached = -1;
  {
    CSingleLock hold(&pane.m_lock);
    // Caught between two frames while the first text is on its way up.
    for (int tries = 0; tries < 5000; ++tries) {
      hold.Lock();
      Shot s = Take(pane);
      if (s.InkTop() > 0 && s.InkBottom() == s.height - 1) {
        reached = s.InkTop();
        break;
      }
      hold.Unlock();
      ::Sleep(1);
    }
    ASSERT_GT(reached, 0);
    ASSERT_TRUE(pane.m_bDrawing);
    Say("second");
    EXPECT_EQ(pane.m_hThread, worker);
  }
  std::vector<Shot> frames;
  for (;;) {
    bool ended = ::WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
    frames.push_back(Take(pane));
    if (ended) break;
    ::Sleep(1);
  }
  for (const Shot& s : frames) {
    if (s.InkTop() >= 0) {
      EXPECT_LE(s.InkTop(), reached);
    }
  }
  EXPECT_EQ(pane.m_hThread, worker);
  Shot rest = frames.back();
  EXPECT_EQ(rest, Painted(pane));
  // The resting text is the second one: the first is shorter.
  Say("first");
  ASSERT_TRUE(WorkerEnds(pane));
  EXPECT_NE(Take(pane).InkRight(), rest.InkRight());
}

TEST_F(ScrollPane, AHorizontalPaneLetsTheTextEnterFromTheRight) {
  Make(SPW_HORIZONTAL, 1);
  // Letters of one height, so that each frame's ink starts on the same row.
  std::vector<Shot> frames = Follow("HHH");
  ASSERT_GE(frames.size(), 2u);
  const Shot& rest = frames.back();
  EXPECT_EQ(rest.InkLeft(), Painted(Pane()).InkLeft());
  EXPECT_LT(rest.InkLeft(), rest.width / 4);
  int visible = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].InkLeft() < 0) continue;
    ++visible;
    // Always at the same height, moving left only.
    EXPECT_EQ(frames[i].InkTop(), rest.InkTop());
    if (i > 0 && frames[i - 1].InkLeft() >= 0) {
      EXPECT_LE(frames[i].InkLeft(), frames[i - 1].InkLeft());
    }
  }
  EXPECT_GE(visible, 2);
  EXPECT_TRUE(frames.front().InkLeft() < 0 || frames.front().InkLeft() > rest.InkLeft());
}

// Closing the window in the middle of a slide waits for the worker: it has ended once
// the window is gone.
TEST_F(ScrollPane, DestroyingThePaneMidSlideEndsTheWorkerFirst) {
  Make(SPW_VERTICAL, 30);
  Say("abc");
  ASSERT_NE(Pane().m_hThread, nullptr);
  HANDLE worker = nullptr;
  ASSERT_TRUE(::DuplicateHandle(::GetCurrentProcess(), Pane().m_hThread, ::GetCurrentProcess(), &worker, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
  ASSERT_EQ(::WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  frame_->DestroyWindow();
  EXPECT_EQ(::WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  ::CloseHandle(worker);
}

TEST_F(ScrollPane, ThePaneFollowsTheStatusBarWhenTheFrameIsResized) {
  Make(SPW_VERTICAL | SPW_MENUWIDE);
  for (SIZE size : {SIZE{800, 300}, SIZE{420, 160}, SIZE{900, 240}}) {
    SCOPED_TRACE(size.cx);
    frame_->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    script::Pump();
    EXPECT_EQ(PlaceInBar(Pane()), MessagePane(Bar(), true));
  }
  // A widened pane is laid back over the message pane too.
  HMENU menu = ::CreatePopupMenu();
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, 0), reinterpret_cast<LPARAM>(menu));
  ASSERT_NE(PlaceInBar(Pane()), MessagePane(Bar(), true));
  frame_->SetWindowPos(nullptr, 0, 0, 700, 220, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  script::Pump();
  EXPECT_EQ(PlaceInBar(Pane()), MessagePane(Bar(), true));
  ::DestroyMenu(menu);
}

// While a command item is highlighted the pane reaches the bar's right end, keeping its
// last square for the size grip, drawn there only when the bar has one; a popup item or
// the menu's end brings it back.
TEST_F(ScrollPane, BrowsingAMenuWidensThePaneOverTheWholeBar) {
  struct Case {
    const char* name;
    DWORD frameStyle;
    bool grip;
  } cases[] = {
      {"sizable frame", WS_OVERLAPPEDWINDOW, true},
      {"fixed frame", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(SPW_VERTICAL | SPW_MENUWIDE, kStepTime, c.frameStyle);
    CScrollPaneWnd& pane = Pane();
    ASSERT_EQ((Bar().GetStyle() & SBARS_SIZEGRIP) != 0, c.grip);
    HMENU menu = ::CreatePopupMenu();
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(menu));
    script::Pump();
    CRect wide = MessagePane(Bar(), false);
    CRect client;
    Bar().GetClientRect(&client);
    wide.right = client.right;
    EXPECT_EQ(PlaceInBar(pane), wide);
    EXPECT_EQ(pane.m_cxGrip, wide.Height());

    // A text longer than the bar leaves the last square alone.
    std::string longText(300, 'W');
    Say(longText.c_str());
    ASSERT_TRUE(WorkerEnds(pane));
    for (const Shot& s : {Take(pane), Painted(pane)}) {
      int square = s.width - pane.m_cxGrip;
      ASSERT_GT(square, 4);
      bool inSquare = false, upToIt = false;
      for (int y = 0; y < s.height; ++y) {
        for (int x = square; x < s.width; ++x) inSquare = inSquare || s.InkAt(x, y);
        for (int x = square - 4; x < square; ++x) upToIt = upToIt || s.InkAt(x, y);
      }
      EXPECT_FALSE(inSquare);
      EXPECT_TRUE(upToIt);
    }
    Shot painted = Painted(pane);
    bool gripDrawn = false;
    for (int y = 0; y < painted.height; ++y)
      for (int x = painted.width - pane.m_cxGrip; x < painted.width; ++x)
        gripDrawn = gripDrawn || painted.At(x, y) != ::GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(gripDrawn, c.grip);

    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(PlaceInBar(pane), MessagePane(Bar(), true));
    EXPECT_EQ(pane.m_cxGrip, 0);
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(PlaceInBar(pane), wide);
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(PlaceInBar(pane), MessagePane(Bar(), true));
    EXPECT_EQ(pane.m_cxGrip, 0);
    ::DestroyMenu(menu);
    frame_->DestroyWindow();
  }
}

TEST_F(ScrollPane, APaneWithoutMenuWideningStaysOverTheMessagePane) {
  Make(SPW_VERTICAL);
  HMENU menu = ::CreatePopupMenu();
  frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), reinterpret_cast<LPARAM>(menu));
  EXPECT_EQ(PlaceInBar(Pane()), MessagePane(Bar(), true));
  EXPECT_EQ(Pane().m_cxGrip, 0);
  ::DestroyMenu(menu);
}

// A change of the system's status font reaches the pane with the settings change: its
// next text is drawn with the new font.
TEST_F(ScrollPane, AChangedStatusFontIsUsedForTheNextText) {
  Make(SPW_VERTICAL);
  CScrollPaneWnd& pane = Pane();
  Say("abcdef");
  ASSERT_TRUE(WorkerEnds(pane));
  Shot before = Take(pane);

  NONCLIENTMETRICS ncm{};
  ncm.cbSize = sizeof ncm;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  NONCLIENTMETRICS saved = ncm;
  ncm.lfStatusFont.lfHeight = -8;
  HGDIOBJ oldFont = pane.m_font.m_hObject;
  ASSERT_TRUE(::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  LOGFONT lf{};
  pane.m_font.GetObject(sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -8);
  EXPECT_EQ(::GetObjectType(oldFont), 0u);

  Say("ABCDEF");
  ASSERT_TRUE(WorkerEnds(pane));
  Shot after = Take(pane);
  ::SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof saved, &saved, SPIF_SENDCHANGE);
  EXPECT_LT(after.InkRight() - after.InkLeft(), before.InkRight() - before.InkLeft());
  EXPECT_LT(after.InkBottom() - after.InkTop(), before.InkBottom() - before.InkTop());
}

}  // namespace
