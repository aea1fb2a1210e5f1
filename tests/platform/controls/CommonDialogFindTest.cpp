/*
 * Drives the modeless find and replace dialogs with scripted keys and clicks and checks what they
 * tell their owner. The fixture opens an owner window whose handler copies each registered find
 * message into a list of notices. A typical test opens a dialog, queues input, runs the message
 * loop until both queue and script are empty, and then reads the notices. Dialog and owner share
 * one record and its text buffers, so these must outlive the dialog, and the dialog's handle must
 * be stored before the loop runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonDialogIds.h"
#include "controls/commdlgapi.h"

namespace {

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// Sends one key per character, not per byte. The lead byte gives the length: 日 starts with 0xE6,
// which is below 0xF0, so its three bytes go in one key. The key code is 'A' throughout, and the
// text beside it carries the character. The input must be well-formed UTF-8, since a stray
// continuation byte would count as the start of a two-byte character.
void Type(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    script::Key('A', utf8.substr(i, n));
    i += n;
  }
}

// Alt stays down around the key, so the dialog takes the letter as a mnemonic and not as text.
void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

void ClickOn(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// What the owner was told, as it stood when the message came.
struct Notice {
  DWORD flags;
  // Copied, because the next request goes through the same buffers.
  std::string findWhat;
  std::string replaceWith;
  bool dialogAlive;
};

class CommonDialogFind : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 450);
    message_ = RegisterWindowMessageA(FINDMSGSTRING);
    // Needs message_ registered first, as it picks out the find message by that number. The
    // pointer check shows that the owner gets its own record back and not a copy.
    testwin::SetHandler([this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
      if (msg != message_) return false;
      auto* fr = reinterpret_cast<FINDREPLACEA*>(lParam);
      EXPECT_EQ(fr, &fr_);
      // The find tests leave lpstrReplaceWith null, and a std::string can't be built from a null
      // pointer.
      notices_.push_back({fr->Flags, fr->lpstrFindWhat, fr->lpstrReplaceWith ? fr->lpstrReplaceWith : "",
                          IsWindow(dialog_) != FALSE});
      return true;
    });
    script::Pump();
    std::memset(what_, 0, sizeof what_);
    std::memset(with_, 0, sizeof with_);
    fr_ = FINDREPLACEA{};
    fr_.lStructSize = sizeof fr_;
    fr_.hwndOwner = owner_;
    fr_.lpstrFindWhat = what_;
    // The length counts the terminating null: 64 bytes hold 63 of text.
    fr_.wFindWhatLen = sizeof what_;
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // The program's loop: every message passes the modeless dialog's IsDialogMessage.
  void Loop() {
    backend::HeadlessBackend& h = script::Headless();
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // The dialog gets the first look, which is what makes Enter, Escape and the Alt letters
        // work in a modeless dialog. A message may destroy the dialog, so the handle is tested
        // again for each one.
        if (IsWindow(dialog_) && IsDialogMessageA(dialog_, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (h.ScriptPending() == 0) break;
      h.Wait(0, "the find test's loop");
    }
  }
  HWND owner_ = nullptr;
  HWND dialog_ = nullptr;
  UINT message_ = 0;
  char what_[64];
  char with_[64];
  FINDREPLACEA fr_{};
  std::vector<Notice> notices_;
};

TEST_F(CommonDialogFind, EachRequestCarriesTheTextAndTheCheckedOptions) {
  fr_.Flags = FR_DOWN;
  dialog_ = FindTextA(&fr_);
  ASSERT_TRUE(dialog_);
  Loop();
  EXPECT_EQ(TextOf(dialog_), "検索");
  EXPECT_EQ(GetActiveWindow(), dialog_);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, edt1));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, IDOK)));  // nothing to look for yet
  EXPECT_EQ(TextOf(GetDlgItem(dialog_, IDOK)), "次を検索(&F)");

  // The steps run on one dialog and build on each other. Match case, set in the second step, is
  // still expected in the fourth, and choosing up shows only as a missing FR_DOWN.
  struct Step {
    const char* name;
    std::function<void()> act;
    DWORD flags;
    const char* findWhat;
  } steps[] = {
      {"Enter", [] { Type("abc"); script::Key(VK_RETURN); }, FR_FINDNEXT | FR_DOWN, "abc"},
      {"match case, up", [] { AltKey('C'); AltKey('U'); AltKey('N'); script::Key(VK_RETURN); },
       FR_FINDNEXT | FR_MATCHCASE, "abc"},
      {"whole word, down, the button", [this] { AltKey('W'); AltKey('D'); ClickOn(GetDlgItem(dialog_, IDOK)); },
       FR_FINDNEXT | FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN, "abc"},
      {"a new text", [] { AltKey('N'); Type(script::Utf8(u8"日本語")); AltKey('F'); },
       FR_FINDNEXT | FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN, "日本語"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    notices_.clear();
    s.act();
    Loop();
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].flags, s.flags);
    EXPECT_EQ(notices_[0].findWhat, s.findWhat);
    EXPECT_TRUE(IsWindow(dialog_));
  }
  notices_.clear();
  script::Key(VK_ESCAPE);
  Loop();
  ASSERT_EQ(notices_.size(), 1u);
  // The closing notice keeps the options but no longer carries FR_FINDNEXT.
  EXPECT_EQ(notices_[0].flags, FR_DIALOGTERM | FR_MATCHCASE | FR_WHOLEWORD | FR_DOWN);
  EXPECT_TRUE(notices_[0].dialogAlive);  // told before it goes, so its owner can still look
  EXPECT_FALSE(IsWindow(dialog_));
  EXPECT_EQ(GetActiveWindow(), owner_);
}

TEST_F(CommonDialogFind, TheRecordSetsTheDialogUp) {
  std::strcpy(what_, "初期");
  fr_.Flags = FR_WHOLEWORD | FR_NOMATCHCASE | FR_DOWN;
  dialog_ = FindTextA(&fr_);
  ASSERT_TRUE(dialog_);
  Loop();
  HWND edit = GetDlgItem(dialog_, edt1);
  EXPECT_EQ(TextOf(edit), "初期");
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(sizeof what_ - 1));
  // Both start with values the test doesn't expect, so a message that fills in nothing fails the
  // checks.
  DWORD start = 1, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The selection is compared in bytes, as strlen counts them, not in characters.
  EXPECT_EQ(end, std::strlen("初期"));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, chx1), static_cast<UINT>(BST_CHECKED));
  // FR_NOMATCHCASE leaves the box in place but disabled, while the hide flags further down leave
  // the control out.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, chx2)));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, rad2), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, rad1), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDOK)));
  EXPECT_EQ(GetWindow(dialog_, GW_OWNER), owner_);
  // The close box ends it as Cancel does.
  notices_.clear();
  PostMessageA(dialog_, WM_CLOSE, 0, 0);
  Loop();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_TRUE(notices_[0].flags & FR_DIALOGTERM);
  EXPECT_FALSE(notices_[0].flags & FR_FINDNEXT);
  EXPECT_FALSE(IsWindow(dialog_));

  // Notices come back through this same record, so the flags are assigned afresh to drop
  // FR_DIALOGTERM before the record is used again.
  fr_.Flags = FR_HIDEUPDOWN | FR_HIDEWHOLEWORD;
  dialog_ = FindTextA(&fr_);
  ASSERT_TRUE(dialog_);
  EXPECT_EQ(GetDlgItem(dialog_, rad1), nullptr);
  EXPECT_EQ(GetDlgItem(dialog_, chx1), nullptr);
  EXPECT_TRUE(GetDlgItem(dialog_, chx2));
  DestroyWindow(dialog_);
}

TEST_F(CommonDialogFind, TheReplaceDialogAsksToReplaceOneOrAll) {
  std::strcpy(with_, "前");
  fr_.lpstrReplaceWith = with_;
  fr_.wReplaceWithLen = sizeof with_;
  fr_.Flags = FR_DOWN;
  dialog_ = ReplaceTextA(&fr_);
  ASSERT_TRUE(dialog_);
  Loop();
  EXPECT_EQ(TextOf(dialog_), "置換");
  EXPECT_EQ(GetDlgItem(dialog_, rad1), nullptr);
  Type("old");
  // Moves to the replacement text with its content selected: "new" takes the place of "前".
  AltKey('P');
  Type("new");
  AltKey('R');
  Loop();
  AltKey('A');
  Loop();
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[0].flags, FR_REPLACE | FR_DOWN);
  EXPECT_EQ(notices_[0].findWhat, "old");
  EXPECT_EQ(notices_[0].replaceWith, "new");
  // FR_REPLACE from the request before must be gone, since a record carries one request at a time.
  EXPECT_EQ(notices_[1].flags, FR_REPLACEALL | FR_DOWN);
  DestroyWindow(dialog_);
}

TEST_F(CommonDialogFind, TheOwnerMayCloseTheDialogWhileItIsTold) {
  fr_.Flags = FR_DOWN;
  dialog_ = FindTextA(&fr_);
  testwin::SetHandler([this](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg != message_) return false;
    notices_.push_back({fr_.Flags, what_, "", true});
    // The dialog is destroyed while its own notice is still being handled, so it can't rely on its
    // window once the owner returns. The single notice expected below also means that this way of
    // closing sends no FR_DIALOGTERM.
    DestroyWindow(dialog_);
    return true;
  });
  Type("x");
  script::Key(VK_RETURN);
  Loop();
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].flags, FR_FINDNEXT | FR_DOWN);
  EXPECT_FALSE(IsWindow(dialog_));
}

TEST_F(CommonDialogFind, TheHookSeesTheRecordFirst) {
  // Static because lpfnHook is a plain function pointer: a lambda that captured a local could not
  // convert to it.
  static FINDREPLACEA* seen = nullptr;
  fr_.Flags = FR_ENABLEHOOK;
  fr_.lCustData = 42;
  fr_.lpfnHook = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> UINT_PTR {
    if (msg == WM_INITDIALOG) seen = reinterpret_cast<FINDREPLACEA*>(lParam);
    return 0;
  };
  dialog_ = FindTextA(&fr_);
  ASSERT_TRUE(dialog_);
  // Checked without running the loop, as WM_INITDIALOG arrives before FindTextA returns.
  EXPECT_EQ(seen, &fr_);
  EXPECT_EQ(seen->lCustData, 42);
  DestroyWindow(dialog_);
}

TEST_F(CommonDialogFind, BadRecordsFail) {
  struct Case {
    const char* name;
    std::function<void(FINDREPLACEA&)> spoil;
    DWORD error;
  } cases[] = {
      {"size", [](FINDREPLACEA& f) { f.lStructSize = 4; }, CDERR_STRUCTSIZE},
      {"no owner", [](FINDREPLACEA& f) { f.hwndOwner = nullptr; }, CDERR_DIALOGFAILURE},
      {"no text buffer", [](FINDREPLACEA& f) { f.wFindWhatLen = 0; }, FRERR_BUFFERLENGTHZERO},
      {"no hook", [](FINDREPLACEA& f) { f.Flags = FR_ENABLEHOOK; }, CDERR_NOHOOK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils one thing in a fresh copy of a good record, so the error can have no other
    // cause.
    FINDREPLACEA bad = fr_;
    c.spoil(bad);
    EXPECT_EQ(FindTextA(&bad), nullptr);
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
  EXPECT_EQ(ReplaceTextA(&fr_), nullptr);  // no buffer for the replacement
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FRERR_BUFFERLENGTHZERO));
  EXPECT_EQ(FindTextA(nullptr), nullptr);
}

}  // namespace
