/*
 * Drives a Win32 tooltip window with scripted mouse input on a headless backend and checks when it
 * shows, what it says and which tools it holds. The fixture builds a parent, a button and a tip;
 * its helpers fill in TOOLINFOA records, register the button and let time pass. Scripted moves and
 * delays take effect when the queue is pumped, so a test moves the pointer, rests, and then looks
 * at the tip.
 */
#include <gtest/gtest.h>

#include <string>

#include "Script.h"
#include "TestWindow.h"
#include "controls/tooltipapi.h"

namespace {

class ControlToolTip : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    button_ = CreateWindowExA(0, "BUTTON", "押す", WS_CHILD | WS_VISIBLE, 20, 20, 100, 30, parent_,
                              reinterpret_cast<HMENU>(5), nullptr, nullptr);
    tip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent_, nullptr, nullptr,
                           nullptr);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
  TOOLINFOA Info(UINT flags, HWND hwnd, UINT_PTR id, LPSTR text) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = flags;
    ti.hwnd = hwnd;
    ti.uId = id;
    ti.lpszText = text;
    return ti;
  }
  // TTF_SUBCLASS lets the tip see the button's mouse messages without anyone relaying them. A
  // failed ASSERT_TRUE returns from this helper, not from the test that called it.
  void AddButtonTool(LPSTR text) {
    TOOLINFOA ti = Info(TTF_IDISHWND | TTF_SUBCLASS, parent_, reinterpret_cast<UINT_PTR>(button_), text);
    ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  }
  POINT InButton(int dx = 0) {
    RECT r;
    GetWindowRect(button_, &r);
    return POINT{r.left + 30 + dx, r.top + 10};
  }
  // The delay is queued behind the moves already scripted; Pump then plays them in order, so
  // timers that fall due are handled before the caller looks.
  void Rest(DWORD ms) {
    script::Advance(ms);
    script::Pump();
  }
  HWND parent_ = nullptr;
  HWND button_ = nullptr;
  HWND tip_ = nullptr;
};

TEST_F(ControlToolTip, ATipShowsAfterTheDelayNearThePointerAndHidesWhenItLeaves) {
  AddButtonTool(const_cast<LPSTR>("ヒントです"));
  UINT initial = static_cast<UINT>(SendMessageA(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  EXPECT_EQ(initial, GetDoubleClickTime());
  POINT p = InButton();
  script::MouseMove(p.x, p.y);
  script::MouseMove(p.x + 1, p.y);
  // With a delay of 500 ms, the tip is looked for at 400 ms and again at 600 ms, which brackets
  // the moment it appears.
  Rest(initial - 100);
  EXPECT_FALSE(IsWindowVisible(tip_));
  Rest(200);
  ASSERT_TRUE(IsWindowVisible(tip_));
  RECT r;
  GetWindowRect(tip_, &r);
  // At or right of the pointer, and 1 to 39 pixels below it.
  EXPECT_GE(r.left, p.x);
  EXPECT_GT(r.top, p.y);
  EXPECT_LT(r.top, p.y + 40);
  const backend::HeadlessBackend::NativeWindow* native = script::Headless().Native(tip_);
  ASSERT_TRUE(native);
  EXPECT_TRUE(native->popup);
  EXPECT_TRUE(native->visible);
  EXPECT_EQ(GetActiveWindow(), parent_);  // a tip never takes the activation
  HDC dc = GetDC(tip_);
  EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_INFOTEXT));
  ReleaseDC(tip_, dc);
  TOOLINFOA current = Info(0, nullptr, 0, nullptr);
  EXPECT_TRUE(SendMessageA(tip_, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.uId, reinterpret_cast<UINT_PTR>(button_));

  // Off the tool, onto the parent: gone at the next look.
  RECT pr;
  GetWindowRect(parent_, &pr);
  script::MouseMove(pr.left + 300, pr.top + 200);
  Rest(200);
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(ControlToolTip, APressHidesTheTipUntilThePointerLeavesTheTool) {
  AddButtonTool(const_cast<LPSTR>("押してください"));
  // TTDT_AUTOMATIC derives the other delays from the initial one: 100 ms to show gives ten times
  // that, 1000 ms, before the tip goes by itself. The waits of 150 and 1100 ms below each pass one
  // of these limits.
  SendMessageA(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, 100);
  POINT p = InButton();
  script::MouseMove(p.x, p.y);
  Rest(150);
  ASSERT_TRUE(IsWindowVisible(tip_));
  script::MouseDown(p.x, p.y);
  script::MouseUp(p.x, p.y);
  script::Pump();
  EXPECT_FALSE(IsWindowVisible(tip_));
  script::MouseMove(p.x + 2, p.y);
  Rest(300);
  EXPECT_FALSE(IsWindowVisible(tip_));
  // The tip also goes by itself after the autopop delay.
  script::MouseMove(p.x + 300, p.y + 300);
  Rest(200);
  script::MouseMove(p.x, p.y);
  Rest(150);
  EXPECT_TRUE(IsWindowVisible(tip_));
  Rest(1100);
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(ControlToolTip, CallbackTextIsAskedOfTheToolsOwner) {
  int asked = 0;
  // Returning false leaves a message to its default handling; true makes *result the answer. The
  // text is copied into the buffer inside the notification, so no pointer has to outlive the call.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (hwnd != parent_ || msg != WM_NOTIFY) return false;
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code != TTN_GETDISPINFOA) return false;
    ++asked;
    EXPECT_EQ(hdr->hwndFrom, tip_);
    EXPECT_EQ(hdr->idFrom, 77u);
    EXPECT_EQ(wParam, 77u);
    auto* di = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    lstrcpyA(di->szText, "問い合わせた文字");
    *result = 0;
    return true;
  });
  TOOLINFOA ti = Info(TTF_SUBCLASS, parent_, 77, LPSTR_TEXTCALLBACKA);
  ti.rect = RECT{200, 100, 300, 200};
  ASSERT_TRUE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  char text[80] = "";
  TOOLINFOA query = Info(0, parent_, 77, text);
  SendMessageA(tip_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&query));
  EXPECT_STREQ(text, "問い合わせた文字");
  // Asked once here and once more when the tip shows below: the text isn't kept between uses.
  EXPECT_EQ(asked, 1);
  POINT p{250, 150};
  ClientToScreen(parent_, &p);
  script::MouseMove(p.x, p.y);
  Rest(GetDoubleClickTime() + 50);
  EXPECT_TRUE(IsWindowVisible(tip_));
  EXPECT_EQ(asked, 2);
  // Outside the rectangle, inside the same window: the relayed move hides it.
  script::MouseMove(p.x - 100, p.y);
  // x is now 150, left of the rectangle's 200. The parent itself is subclassed and so passes this
  // move on, which is why the tip hides without any time passing.
  script::Pump();
  EXPECT_FALSE(IsWindowVisible(tip_));
}

TEST_F(ControlToolTip, ToolsAreAddedChangedFoundAndDeleted) {
  WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button_, GWLP_WNDPROC));
  AddButtonTool(const_cast<LPSTR>("one"));
  // Subclassing replaces the button's window procedure; the original is kept to check at the end
  // that deleting the tool puts it back.
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button_, GWLP_WNDPROC)), original);
  TOOLINFOA area = Info(0, parent_, 9, const_cast<LPSTR>("area"));
  area.rect = RECT{0, 0, 50, 50};
  SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 2);
  TOOLINFOA small = area;
  small.cbSize = 8;
  EXPECT_FALSE(SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&small)));

  area.rect = RECT{100, 100, 150, 150};
  SendMessageA(tip_, TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&area));
  TTHITTESTINFOA hit{};
  hit.hwnd = parent_;
  hit.pt = POINT{120, 120};
  hit.ti.cbSize = sizeof(TOOLINFOA);
  EXPECT_TRUE(SendMessageA(tip_, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));
  EXPECT_EQ(hit.ti.uId, 9u);
  // Inside the old rectangle (0 to 50) but outside the new one (100 to 150), so a hit would mean
  // the old one survived.
  hit.pt = POINT{20, 20};
  EXPECT_FALSE(SendMessageA(tip_, TTM_HITTESTA, 0, reinterpret_cast<LPARAM>(&hit)));

  area.lpszText = const_cast<LPSTR>("changed");
  SendMessageA(tip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&area));
  char text[80] = "";
  TOOLINFOA query = Info(0, parent_, 9, text);
  SendMessageA(tip_, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&query));
  EXPECT_STREQ(text, "changed");

  // Relayed by hand: an inactive tip shows nothing.
  SendMessageA(tip_, TTM_ACTIVATE, FALSE, 0);
  MSG m{parent_, WM_MOUSEMOVE, 0, MAKELPARAM(120, 120), 0, {}};
  SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  Rest(GetDoubleClickTime() + 50);
  EXPECT_FALSE(IsWindowVisible(tip_));
  SendMessageA(tip_, TTM_ACTIVATE, TRUE, 0);
  m.lParam = MAKELPARAM(121, 120);
  SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
  POINT inside{121, 120};
  ClientToScreen(parent_, &inside);
  // A relayed message merely states a position; the cursor is put on the same spot so that the two
  // agree when the delay ends.
  SetCursorPos(inside.x, inside.y);
  Rest(GetDoubleClickTime() + 50);
  EXPECT_TRUE(IsWindowVisible(tip_));
  SendMessageA(tip_, TTM_POP, 0, 0);
  EXPECT_FALSE(IsWindowVisible(tip_));

  // Window and id are enough to find the tool. TTF_SUBCLASS isn't passed, yet the procedure is
  // restored, so the tip goes by the flags stored when the tool was added.
  TOOLINFOA gone = Info(TTF_IDISHWND, parent_, reinterpret_cast<UINT_PTR>(button_), nullptr);
  SendMessageA(tip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&gone));
  EXPECT_EQ(SendMessageA(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(button_, GWLP_WNDPROC)), original);
}

}  // namespace
