#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "base/Module.h"

using testwin::Logged;

namespace {

constexpr WORD kNew = 100, kSave = 101, kNewWindow = 103, kRefresh = 500, kQuit = 104, kAltX = 105;

ACCEL kTable[] = {
    {FVIRTKEY | FCONTROL, 'N', kNew},
    {FVIRTKEY | FCONTROL, 'S', kSave},
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', kNewWindow},
    {FVIRTKEY, VK_F5, kRefresh},
    {0, 'q', kQuit},
    {FALT, 'x', kAltX},
    {FVIRTKEY | FALT, VK_F4, SC_CLOSE},
};

HMODULE TestModule() {
  static HMODULE module = base::RegisterBuiltinModule("acceltest.dll", {});
  return module;
}

void AddAccelResource(WORD id, std::vector<BYTE> data) {
  static std::deque<std::vector<BYTE>> kept;
  kept.push_back(std::move(data));
  base::AddResource(TestModule(), RT_ACCELERATOR, MAKEINTRESOURCE(id), kept.back().data(),
                    static_cast<DWORD>(kept.back().size()));
}

// ACCELTABLEENTRY: flags, key, command, padding; the last entry carries 0x80.
std::vector<BYTE> Entries(std::initializer_list<std::array<WORD, 3>> entries) {
  std::vector<BYTE> out;
  for (const auto& e : entries)
    for (WORD w : {e[0], e[1], e[2], WORD{0}}) {
      out.push_back(static_cast<BYTE>(w));
      out.push_back(static_cast<BYTE>(w >> 8));
    }
  return out;
}

}  // namespace

class UserAccel : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    frame = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    HMENU bar = CreateMenu();
    file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kNew, "&New\tCtrl+N");
    AppendMenuA(file, MF_STRING | MF_GRAYED, kSave, "&Save\tCtrl+S");
    AppendMenuA(file, MF_STRING, kNewWindow, "New &Window\tCtrl+Shift+N");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    SetMenu(frame, bar);
    table = CreateAcceleratorTableA(kTable, static_cast<int>(std::size(kTable)));
    ASSERT_NE(table, nullptr);
    script::Pump();
    testwin::ClearLog();
  }
  void TearDown() override {
    DestroyAcceleratorTable(table);
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }

  // A program's message loop with TranslateAccelerator; answers how many messages it took.
  int Pump() {
    backend::HeadlessBackend& h = script::Headless();
    int taken = 0;
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateAcceleratorA(frame, table, &m)) {
          ++taken;
          continue;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (h.ScriptPending() == 0) return taken;
      h.Wait(0, "the test's accelerator loop");
    }
  }
  std::vector<Logged> Of(std::vector<UINT> msgs) const {
    std::vector<Logged> out;
    for (const Logged& l : testwin::Log())
      if (l.hwnd == frame && std::find(msgs.begin(), msgs.end(), l.msg) != msgs.end()) out.push_back(l);
    return out;
  }
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const Logged& l : Of({WM_COMMAND})) out.push_back(l.wParam);
    return out;
  }
  static void Chord(std::initializer_list<UINT> modifiers, UINT vk, const std::string& text = "") {
    for (UINT m : modifiers) script::KeyDown(m);
    script::Key(vk, text);
    for (UINT m : modifiers) script::KeyUp(m);
  }

  HWND frame = nullptr;
  HMENU file = nullptr;
  HACCEL table = nullptr;
};

TEST_F(UserAccel, VirtualKeysMatchTheirModifiersExactly) {
  Chord({VK_CONTROL}, 'N');
  Chord({VK_CONTROL, VK_SHIFT}, 'N');
  Chord({VK_SHIFT}, 'N', "N");
  Chord({VK_CONTROL, VK_MENU}, 'N');
  script::Key(VK_F5);
  Chord({VK_CONTROL}, VK_F5);
  EXPECT_EQ(Pump(), 3);
  std::vector<WPARAM> want = {MAKEWPARAM(kNew, 1), MAKEWPARAM(kNewWindow, 1), MAKEWPARAM(kRefresh, 1)};
  EXPECT_EQ(Commands(), want);
  std::vector<Logged> chars = Of({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);  // Shift+N was typed, not translated
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('N'));
}

TEST_F(UserAccel, TheMenuIsInitialisedBeforeTheCommandOfOneOfItsItems) {
  Chord({VK_CONTROL}, 'N');
  script::Key(VK_F5);
  Pump();
  std::vector<Logged> log = Of({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND});
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_INITMENU));
  EXPECT_EQ(log[0].wParam, reinterpret_cast<WPARAM>(GetMenu(frame)));
  EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_INITMENUPOPUP));
  EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(file));
  EXPECT_EQ(log[1].lParam, MAKELPARAM(0, FALSE));
  EXPECT_EQ(log[2].msg, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(log[2].lParam, 0);
  // A command that is in no menu is sent as it is.
  EXPECT_EQ(log[3].msg, static_cast<UINT>(WM_COMMAND));
  EXPECT_EQ(log[3].wParam, MAKEWPARAM(kRefresh, 1));
}

TEST_F(UserAccel, TheCommandOfADisabledItemIsNotSentButTheKeyIsStillTaken) {
  Chord({VK_CONTROL}, 'S');
  EXPECT_EQ(Pump(), 1);
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(Of({WM_INITMENUPOPUP}).size(), 1u);
  // The window may enable the item while its menu is being initialised.
  testwin::SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (msg != WM_INITMENUPOPUP) return false;
    EnableMenuItem(reinterpret_cast<HMENU>(wParam), kSave, MF_BYCOMMAND | MF_ENABLED);
    *result = 0;
    return true;
  });
  Chord({VK_CONTROL}, 'S');
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(kSave, 1)});
}

TEST_F(UserAccel, CharacterEntriesAnswerTypedCharactersAndAltOnlyWithFalt) {
  script::Key('Q', "q");
  Chord({VK_MENU}, 'X', "x");
  script::Key('X', "x");
  EXPECT_EQ(Pump(), 2);
  std::vector<WPARAM> want = {MAKEWPARAM(kQuit, 1), MAKEWPARAM(kAltX, 1)};
  EXPECT_EQ(Commands(), want);
  // The translated Alt+x opened no menu, the plain x was typed.
  EXPECT_TRUE(Of({WM_ENTERMENULOOP}).empty());
  std::vector<Logged> chars = Of({WM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('x'));
}

TEST_F(UserAccel, ASystemMenuCommandArrivesAsWmSysCommand) {
  Chord({VK_MENU}, VK_F4);
  EXPECT_EQ(Pump(), 1);
  std::vector<Logged> sys = Of({WM_SYSCOMMAND});
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].wParam, MAKEWPARAM(SC_CLOSE, 1));
  std::vector<Logged> inits = Of({WM_INITMENUPOPUP});
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(HIWORD(inits[0].lParam), TRUE);
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(UserAccel, AMinimizedWindowGetsOnlyCommandsThatAreInNoMenu) {
  ShowWindow(frame, SW_SHOWMINIMIZED);
  script::Pump();
  testwin::ClearLog();
  Chord({VK_CONTROL}, 'N');
  script::Key(VK_F5);
  EXPECT_EQ(Pump(), 2);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(kRefresh, 1)});
  EXPECT_TRUE(Of({WM_INITMENU, WM_INITMENUPOPUP}).empty());
}

TEST_F(UserAccel, UnderAMouseCaptureTheMenuIsNotInitialised) {
  SetCapture(frame);
  Chord({VK_CONTROL}, 'N');
  Pump();
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(kNew, 1)});
  EXPECT_TRUE(Of({WM_INITMENU, WM_INITMENUPOPUP}).empty());
}

TEST_F(UserAccel, TablesAreCopiedAndDestroyed) {
  EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), static_cast<int>(std::size(kTable)));
  ACCEL out[3] = {};
  EXPECT_EQ(CopyAcceleratorTableA(table, out, 3), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i].fVirt, kTable[i].fVirt) << i;
    EXPECT_EQ(out[i].key, kTable[i].key) << i;
    EXPECT_EQ(out[i].cmd, kTable[i].cmd) << i;
  }
  HACCEL copy = CreateAcceleratorTableA(out, 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, table);
  EXPECT_TRUE(DestroyAcceleratorTable(copy));
  EXPECT_FALSE(DestroyAcceleratorTable(copy));
  EXPECT_EQ(CopyAcceleratorTableA(copy, nullptr, 0), 0);
  MSG m{frame, WM_KEYDOWN, 'N', 0, 0, {}};
  EXPECT_EQ(TranslateAcceleratorA(frame, copy, &m), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ACCEL_HANDLE));
  EXPECT_EQ(CreateAcceleratorTableA(out, 0), nullptr);
  EXPECT_EQ(CreateAcceleratorTableA(nullptr, 3), nullptr);
  EXPECT_EQ(TranslateAcceleratorA(frame, table, nullptr), 0);
}

TEST_F(UserAccel, AcceleratorResourcesAreLoadedAndMalformedOnesRefused) {
  AddAccelResource(1, Entries({{FVIRTKEY | FCONTROL, 'O', 700}, {0x80, 'z', 701}}));
  HACCEL loaded = LoadAcceleratorsA(TestModule(), MAKEINTRESOURCE(1));
  ASSERT_NE(loaded, nullptr);
  ACCEL got[4] = {};
  ASSERT_EQ(CopyAcceleratorTableA(loaded, got, 4), 2);
  EXPECT_EQ(got[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(got[0].key, 'O');
  EXPECT_EQ(got[0].cmd, 700);
  EXPECT_EQ(got[1].fVirt, 0);  // the end mark is not a flag of the entry
  EXPECT_EQ(got[1].key, 'z');
  DestroyAcceleratorTable(loaded);

  std::vector<BYTE> unmarked = Entries({{FVIRTKEY, VK_F1, 1}, {FVIRTKEY, VK_F2, 2}});
  std::vector<BYTE> ragged = Entries({{0x80 | FVIRTKEY, VK_F1, 1}});
  ragged.push_back(0);
  struct Case {
    const char* what;
    std::vector<BYTE> data;
  } cases[] = {
      {"no entry ends the table", unmarked},
      {"a size that is not whole entries", ragged},
      {"no entries at all", {}},
      {"half an entry", {0x80, 0, 'a', 0}},
  };
  WORD id = 10;
  for (const Case& c : cases) {
    AddAccelResource(id, c.data);
    EXPECT_EQ(LoadAcceleratorsA(TestModule(), MAKEINTRESOURCE(id)), nullptr) << c.what;
    ++id;
  }
  SetLastError(0);
  EXPECT_EQ(LoadAcceleratorsA(TestModule(), MAKEINTRESOURCE(99)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}
