/*
 * Opens message boxes and answers them from a script of input. MessageBoxA runs its own loop and
 * returns only when it has an answer, so each test queues its keys, clicks and checks before the
 * call. Checks that need the box itself go through Inside, which runs them from that loop while
 * the box is the active window. The returned button id then shows which input was taken, and the
 * owner must be enabled again afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Script.h"
#include "TestWindow.h"
#include "user/Metrics.h"

namespace {

// Text longer than 255 bytes is cut to fit the buffer, so long texts can be compared only by their
// beginning.
std::string TextOf(HWND hwnd) {
  char text[256];
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

RECT RectOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

class MessageBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 400, 300);
    script::Pump();
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // Runs `inside` with the message box showing, before the rest of the script.
  void Inside(std::function<void(HWND box)> inside) {
    // Queued, not run at once: by the time the script reaches it the box is showing and active.
    // Whatever the callback captures by reference must live until MessageBoxA returns.
    script::Headless().ScriptRun([inside] { inside(GetActiveWindow()); });
  }
  HWND owner_ = nullptr;
};

// `keys` queues the input for one box of the given type and `answer` is the button id it must lead
// to.
struct KeyCase {
  const char* name;
  UINT type;
  std::function<void()> keys;
  int answer;
};

void Press(UINT vk, const char* text = "") { script::Key(vk, text); }

TEST_F(MessageBoxes, KeysAnswerForEachSetOfButtons) {
  // Where a key should do nothing, a second key follows to end the box. For Yes/No, Esc and then Y
  // must give IDYES; had Esc answered, the result would differ.
  KeyCase cases[] = {
      {"OK, Enter", MB_OK, [] { Press(VK_RETURN); }, IDOK},
      {"OK, Esc", MB_OK, [] { Press(VK_ESCAPE); }, IDOK},
      {"OK/Cancel, Esc", MB_OKCANCEL, [] { Press(VK_ESCAPE); }, IDCANCEL},
      {"OK/Cancel, second default", MB_OKCANCEL | MB_DEFBUTTON2, [] { Press(VK_RETURN); }, IDCANCEL},
      {"Yes/No, N", MB_YESNO, [] { Press('N', "n"); }, IDNO},
      {"Yes/No, Esc does nothing", MB_YESNO, [] { Press(VK_ESCAPE); Press('Y', "y"); }, IDYES},
      {"Yes/No, Tab moves the default", MB_YESNO, [] { Press(VK_TAB); Press(VK_RETURN); }, IDNO},
      {"Yes/No/Cancel, Esc", MB_YESNOCANCEL, [] { Press(VK_ESCAPE); }, IDCANCEL},
      {"Yes/No/Cancel, third default", MB_YESNOCANCEL | MB_DEFBUTTON3, [] { Press(VK_RETURN); }, IDCANCEL},
      {"Retry/Cancel, R", MB_RETRYCANCEL, [] { Press('R', "r"); }, IDRETRY},
      {"Abort/Retry/Ignore, I", MB_ABORTRETRYIGNORE, [] { Press('I', "i"); }, IDIGNORE},
      {"Abort/Retry/Ignore, Esc does nothing", MB_ABORTRETRYIGNORE, [] { Press(VK_ESCAPE); Press(VK_RETURN); }, IDABORT},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to come before MessageBoxA, which would otherwise wait on an empty script.
    c.keys();
    EXPECT_EQ(MessageBoxA(owner_, "質問です", "確認", c.type), c.answer);
    EXPECT_TRUE(IsWindowEnabled(owner_));
    script::Pump();  // the release of the key that answered
  }
}

TEST_F(MessageBoxes, ClicksOnTheButtonsAnswer) {
  for (int id : {IDYES, IDNO, IDCANCEL}) {
    SCOPED_TRACE(id);
    Inside([id](HWND box) {
      // The buttons have a position only once the box exists, so the click is worked out and
      // queued from inside it. GetWindowRect gives screen coordinates, which the click uses.
      RECT r = RectOf(GetDlgItem(box, id));
      script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    EXPECT_EQ(MessageBoxA(owner_, "どれにしますか", nullptr, MB_YESNOCANCEL), id);
  }
}

// Inspects an open box for its texts, default button, icon and layout, and only then answers it.
TEST_F(MessageBoxes, TheBoxShowsItsTextIconAndJapaneseButtonsOverItsOwner) {
  std::string longText;
  // One repeat is 10 characters or 20 bytes in CP932, so the whole is 800 bytes and must wrap. The
  // first 20 bytes compared below are exactly one repeat.
  for (int i = 0; i < 40; ++i) longText += "長い説明の文章です。";
  int beeps = user::BeepCount();
  // Guards against the callback never running, which would skip all its checks without a failure.
  bool checked = false;
  Inside([&](HWND box) {
    checked = true;
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner_);
    EXPECT_FALSE(IsWindowEnabled(owner_));
    EXPECT_EQ(TextOf(box), "確認");
    EXPECT_EQ(TextOf(GetDlgItem(box, IDYES)), "はい(&Y)");
    EXPECT_EQ(TextOf(GetDlgItem(box, IDNO)), "いいえ(&N)");
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    // MB_DEFBUTTON2 gives the second button, No, both the focus and the default look.
    EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO));
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(box, IDNO), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(box, IDYES), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    HWND icon = nullptr, text = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      LONG_PTR type = GetWindowLongPtrA(c, GWL_STYLE) & SS_TYPEMASK;
      char cls[16];
      GetClassNameA(c, cls, sizeof cls);
      // Skips the buttons, whose low style bits mean something else and could pass for a static
      // control's type.
      if (std::string(cls) != "STATIC") continue;
      if (type == SS_ICON) icon = c;
      else text = c;
    }
    // A failed ASSERT here leaves only the callback; the box still gets its answer from the keys
    // queued below.
    ASSERT_TRUE(icon);
    ASSERT_TRUE(text);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0)), LoadIconA(nullptr, IDI_QUESTION));
    EXPECT_EQ(TextOf(text).substr(0, 20), longText.substr(0, 20));
    // The text wraps inside the box, beside the icon and above the buttons.
    RECT t = RectOf(text), i = RectOf(icon), yes = RectOf(GetDlgItem(box, IDYES)), no = RectOf(GetDlgItem(box, IDNO));
    RECT b = RectOf(box), o = RectOf(owner_);
    EXPECT_GT(t.bottom - t.top, 2 * (yes.bottom - yes.top));
    // The limit is five eighths of the screen plus both frames; a screen 1024 pixels wide would
    // allow 640 plus the frames.
    EXPECT_LE(b.right - b.left, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 + 2 * GetSystemMetrics(SM_CXDLGFRAME));
    EXPECT_GE(t.left, i.right);
    EXPECT_GE(yes.top, t.bottom);
    EXPECT_EQ(yes.top, no.top);
    EXPECT_LT(yes.right, no.left);
    // Halving whole pixels can put two centres one pixel apart, so a difference of 1 is accepted
    // here and below.
    EXPECT_NEAR((yes.left + no.right) / 2, (b.left + b.right) / 2, 1);
    EXPECT_NEAR((b.left + b.right) / 2, (o.left + o.right) / 2, 1);
    EXPECT_NEAR((b.top + b.bottom) / 2, (o.top + o.bottom) / 2, 1);
  });
  Press(VK_ESCAPE);  // no Cancel button: nothing
  Press('Y', "y");
  EXPECT_EQ(MessageBoxA(owner_, longText.c_str(), "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDYES);
  EXPECT_TRUE(checked);
  EXPECT_EQ(user::BeepCount(), beeps + 1);
  EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(MessageBoxes, TopmostBoxesAndBadArguments) {
  LONG_PTR ex = 0;
  // The style is copied out while the box exists, as there is no window left to ask once
  // MessageBoxA has returned.
  Inside([&](HWND box) { ex = GetWindowLongPtrA(box, GWL_EXSTYLE); });
  Press(VK_RETURN);
  EXPECT_EQ(MessageBoxA(nullptr, "上に", "topmost", MB_OK | MB_TOPMOST | MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(ex & WS_EX_TOPMOST);
  // An unknown type and an owner that is no window both give 0 at once. No input is queued for
  // either, so neither may reach the waiting loop.
  EXPECT_EQ(MessageBoxA(owner_, "x", "bad type", 0x0000000FL), 0);
  EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x7FFF1234), "x", "bad owner", MB_OK), 0);
}

}  // namespace
