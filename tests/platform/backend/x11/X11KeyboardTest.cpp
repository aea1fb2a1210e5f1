/*
 * Sends real key presses through xdotool and checks the virtual key, scan code, flags and text of
 * the events they become. The fixture gives each test a focused window and starts it with Num Lock
 * off. The usual path is to run a command, pump until a chosen key is released, then search the
 * collected events. Num Lock and the keyboard mapping belong to the X server and outlive a test,
 * so the teardown puts both back.
 */
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace x11test {
namespace {

// The left and right keys share these codes; the extended flag tells them apart.
constexpr UINT kVkControl = 0x11, kVkMenu = 0x12;

// Asks the server for the current modifier state, so no key event has to be seen first. Num Lock
// is taken to be on Mod2, its customary place.
bool NumLockOn() {
  Display* dpy = Inspector::Get().Dpy();
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask = 0;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &mask);
  return mask & Mod2Mask;
}

class X11Keyboard : public testing::Test {
 protected:
  void SetUp() override {
    // Num Lock is switched before the window exists, so these key events cannot show up among
    // those of the test.
    if (NumLockOn()) Shell("xdotool key Num_Lock");
    window_ = std::make_unique<TestWindow>(30, RECT{100, 100, 400, 300}, "keys");
    ASSERT_TRUE(window_->ShowAndWait(true));
    // Takes what is left over from showing the window.
    PumpFor(30);
  }
  void TearDown() override {
    if (NumLockOn()) Shell("xdotool key Num_Lock");
    // The mapping is shared by all clients of the server, so it is undone here even when a failed
    // assertion ended the test early.
    UnmapFreeKeys();
    window_.reset();
  }

  // Runs an xdotool command and collects events until `vk` is released.
  std::vector<Event> Keys(const std::string& xdotool, UINT vk) {
    Shell("xdotool " + xdotool);
    // `vk` has to be the last key the command releases; anything after it would be left in the
    // queue.
    return PumpUntil(3000, [vk](const Event& e) { return e.type == EventType::KeyUp && e.vk == vk; });
  }

  // Everything the keys typed: the characters on their presses, then text that came
  // without a key. A character counted twice here reaches the program twice.
  std::string TypedText(const std::vector<Event>& events) {
    std::string text;
    for (const Event& e : events)
      if (e.type == EventType::KeyDown || e.type == EventType::Text) text += e.text;
    return text;
  }

  // Gives free keycodes these symbols, as a layout switch or xmodmap would, and takes
  // them away again at the end of the test.
  void MapFreeKeys(const std::vector<KeySym>& syms) {
    Display* dpy = Inspector::Get().Dpy();
    int minKey = 0, maxKey = 0, perKey = 0;
    XDisplayKeycodes(dpy, &minKey, &maxKey);
    // The symbols come as one flat array with perKey entries for each keycode. With a minKey of 8
    // and 7 entries a key, those of keycode 10 start at index 14.
    KeySym* map = XGetKeyboardMapping(dpy, minKey, maxKey - minKey + 1, &perKey);
    // Only keys without a single symbol are taken, so nothing in use is overwritten. The search
    // stops by the size of mapped_, which must therefore be empty on entry.
    for (int kc = minKey + 1; kc <= maxKey && mapped_.size() < syms.size(); ++kc) {
      bool empty = true;
      for (int j = 0; j < perKey; ++j) empty &= map[(kc - minKey) * perKey + j] == NoSymbol;
      if (empty) mapped_.push_back(kc);
    }
    XFree(map);
    ASSERT_EQ(mapped_.size(), syms.size());
    // Each key gets one symbol. The cast is needed because Xlib takes a non-const pointer, though
    // it only reads from it.
    for (size_t i = 0; i < syms.size(); ++i) XChangeKeyboardMapping(dpy, mapped_[i], 1, const_cast<KeySym*>(&syms[i]), 1);
    Inspector::Get().Sync();
  }
  void UnmapFreeKeys() {
    Display* dpy = Inspector::Get().Dpy();
    // The keys had no symbols when they were picked, so NoSymbol is exactly their former state.
    // The list is then cleared, which lets a test unmap early and the teardown call this again.
    for (int kc : mapped_) {
      KeySym none = NoSymbol;
      XChangeKeyboardMapping(dpy, kc, 1, &none, 1);
    }
    mapped_.clear();
    Inspector::Get().Sync();
  }

  std::unique_ptr<TestWindow> window_;
  // Keycodes given symbols by MapFreeKeys and not yet cleared.
  std::vector<int> mapped_;
};

// One key by its X name and the codes expected for it. The extended flag can be all that separates
// two keys: Home and KP_Home are both 0x24 with scan code 0x47.
struct KeyCase {
  const char* keysym;
  UINT vk;
  UINT scan;
  bool extended;
  bool twin;  // xdotool presses the left modifier along with a right one
};

TEST_F(X11Keyboard, KeysArriveAsVirtualKeysWithScanCodes) {
  const KeyCase cases[] = {
      {"a", 'A', 0x1E, false, false},          {"5", '5', 0x06, false, false},
      {"Home", 0x24, 0x47, true, false},       {"KP_Home", 0x24, 0x47, false, false},
      {"Prior", 0x21, 0x49, true, false},      {"Delete", 0x2E, 0x53, true, false},
      {"Up", 0x26, 0x48, true, false},         {"Return", 0x0D, 0x1C, false, false},
      {"KP_Enter", 0x0D, 0x1C, true, false},   {"KP_Divide", 0x6F, 0x35, true, false},
      {"KP_Add", 0x6B, 0x4E, false, false},    {"alt", kVkMenu, 0x38, false, false},
      {"Alt_R", kVkMenu, 0x38, true, true},    {"ctrl", kVkControl, 0x1D, false, false},
      {"Control_R", kVkControl, 0x1D, true, true}, {"shift", 0x10, 0x2A, false, false},
      {"Shift_R", 0x10, 0x36, false, true},    {"F10", 0x79, 0x44, false, false},
      {"F12", 0x7B, 0x58, false, false},       {"Escape", 0x1B, 0x01, false, false},
      {"Tab", 0x09, 0x0F, false, false},       {"space", 0x20, 0x39, false, false},
      {"Menu", 0x5D, 0x5D, true, false},       {"Super_L", 0x5B, 0x5B, true, false},
      {"minus", 0xBD, 0x0C, false, false},     {"semicolon", 0xBA, 0x27, false, false},
      {"slash", 0xBF, 0x35, false, false},     {"bracketleft", 0xDB, 0x1A, false, false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.keysym);
    Shell(std::string("xdotool key ") + c.keysym);
    int downs = 0, ups = 0;
    std::vector<Event> seen = PumpUntil(3000, [&](const Event& e) {
      downs += e.type == EventType::KeyDown;
      ups += e.type == EventType::KeyUp;
      // Stops once presses and releases balance at the expected number. For Control_R that is two
      // of each, so the left key's events are not left over for the next case.
      return ups > 0 && ups == downs && ups == (c.twin ? 2 : 1);
    });
    EXPECT_EQ(downs, c.twin ? 2 : 1);
    // Looks for an event that fits in all its codes rather than taking the first, which with a
    // twin may belong to the left key.
    auto match = [&](EventType type) -> const Event* {
      for (const Event& e : seen)
        if (e.type == type && e.vk == c.vk && e.scan == c.scan && e.extended == c.extended)
          return &e;
      return nullptr;
    };
    const Event* down = match(EventType::KeyDown);
    const Event* up = match(EventType::KeyUp);
    ASSERT_NE(down, nullptr) << "no key down with the expected codes";
    ASSERT_NE(up, nullptr) << "no key up with the expected codes";
    EXPECT_FALSE(down->repeat);
    EXPECT_EQ(down->hwnd, window_->Hwnd());
    EXPECT_LE(down->time, up->time);
  }
}

TEST_F(X11Keyboard, NumLockTurnsTheKeypadIntoDigits) {
  std::vector<Event> seen = Keys("key Num_Lock", 0x90);
  const Event* lock = FindEvent(seen, EventType::KeyDown);
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(lock->scan, 0x45u);
  EXPECT_TRUE(lock->extended);
  // The rest depends on the lock being on in the server; the teardown turns it off again.
  ASSERT_TRUE(NumLockOn());
  // The same key gave 0x24 with the lock off. Now the virtual key is 0x67 and the scan code is
  // still 0x47.
  seen = Keys("key KP_Home", 0x67);
  const Event* down = FindEvent(seen, EventType::KeyDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->vk, 0x67u);  // VK_NUMPAD7
  EXPECT_EQ(down->scan, 0x47u);
  EXPECT_FALSE(down->extended);
  EXPECT_EQ(TypedText(seen), "7");
  // The editing block's Home stays Home.
  seen = Keys("key Home", 0x24);
  ASSERT_NE(FindEvent(seen, EventType::KeyDown), nullptr);
  EXPECT_TRUE(FindEvent(seen, EventType::KeyDown)->extended);
}

TEST_F(X11Keyboard, EachCharacterRidesOnTheKeyThatTypedItOnce) {
  Shell("xdotool type --delay 5 'aB1 x'");
  std::vector<Event> seen =
      PumpUntil(3000, [](const Event& e) { return e.type == EventType::KeyUp && e.vk == 'X'; });
  EXPECT_EQ(TypedText(seen), "aB1 x");
  EXPECT_EQ(FindEvent(seen, EventType::Text), nullptr) << "a key's text also came alone";
  std::string onLetters;
  for (const Event& e : seen) {
    // The virtual keys of letters are their capitals, whatever the case typed. The digit and the
    // space fall outside the range, so "aB1 x" leaves "aBx".
    if (e.type == EventType::KeyDown && e.vk >= 'A' && e.vk <= 'Z') onLetters += e.text;
    if (e.type == EventType::KeyDown && e.vk == 0x10) {
      EXPECT_EQ(e.text, "") << "Shift types nothing";
    }
  }
  EXPECT_EQ(onLetters, "aBx");
}

TEST_F(X11Keyboard, KeysMappedWhileRunningTypeTheirSymbols) {
  // A character without an older keysym is written as 0x1000000 plus its code point, so U+65E5
  // becomes 0x10065E5.
  MapFreeKeys({0x10065E5, 0x100672C, 0x1008A9E, XK_kana_A, XK_F24});  // 日 本 語 ア F24
  // F24 comes last because its release, 0x87, ends the collection.
  std::vector<Event> seen = Keys("key U65E5 U672C U8A9E kana_A F24", 0x87);
  UnmapFreeKeys();
  // A free keycode with a place on a US keyboard has its virtual key and carries its
  // symbol; one without comes as text alone. Either way once.
  EXPECT_EQ(TypedText(seen), U8(u8"日本語ア"));
  const Event* f24 = nullptr;
  for (const Event& e : seen)
    if (e.type == EventType::KeyDown && e.vk == 0x87) f24 = &e;
  EXPECT_NE(f24, nullptr) << "the new symbol decides the virtual key";
}

TEST_F(X11Keyboard, ADeadKeyAndTheLetterAfterItTypeTheComposedCharacterOnce) {
  // Only the accent needs a spare key; the e comes from the layout in use.
  MapFreeKeys({XK_dead_acute});
  std::vector<Event> seen = Keys("key dead_acute e", 'E');
  // The whole text must be this one character, with neither a separate accent nor a plain e beside
  // it.
  EXPECT_EQ(TypedText(seen), "\xC3\xA9");  // e with acute, in UTF-8
}

TEST_F(X11Keyboard, ControlCharactersAreNotText) {
  // Ctrl with a digit types nothing either, as on a PC.
  std::vector<Event> seen = Keys("key ctrl+a ctrl+1 Return BackSpace Escape", 0x1B);
  EXPECT_EQ(TypedText(seen), "");
  int downs = 0;
  for (const Event& e : seen) downs += e.type == EventType::KeyDown;
  // The seven presses are Ctrl, A, Ctrl, 1, Return, BackSpace and Escape.
  EXPECT_EQ(downs, 7);
}

TEST_F(X11Keyboard, HeldKeyRepeatsWithoutReleases) {
  // The key is held for 1.2 seconds so that the server's auto-repeat sets in. X normally reports
  // each repeat as a release and a press, but only the final release may come through.
  std::vector<Event> seen = Keys("keydown a sleep 1.2 keyup a", 'A');
  int first = 0, repeats = 0, ups = 0;
  for (const Event& e : seen) {
    if (e.type == EventType::KeyDown && e.vk == 'A') (e.repeat ? repeats : first)++;
    if (e.type == EventType::KeyUp && e.vk == 'A') ++ups;
  }
  EXPECT_EQ(first, 1);
  EXPECT_GE(repeats, 2);
  EXPECT_EQ(ups, 1);
  // Each press, first or repeated, carries one character.
  EXPECT_EQ(TypedText(seen).size(), static_cast<size_t>(first + repeats));
}

TEST_F(X11Keyboard, AltGrIsNotAlt) {
  std::vector<Event> seen = Keys("key ISO_Level3_Shift a", 'A');
  for (const Event& e : seen) EXPECT_NE(e.vk, kVkMenu);
  ASSERT_NE(FindEvent(seen, EventType::KeyDown), nullptr);
}

TEST_F(X11Keyboard, AnotherClientsKeyboardGrabTakesTheFocusAway) {
  Inspector& in = Inspector::Get();
  Shell("xdotool keydown alt");
  std::vector<Event> seen =
      PumpUntil(2000, [](const Event& e) { return e.type == EventType::KeyDown; });
  ASSERT_NE(FindEvent(seen, EventType::KeyDown), nullptr);
  // A window manager's Alt+Tab grabs the keyboard: the Alt release is not ours.
  ASSERT_EQ(XGrabKeyboard(in.Dpy(), DefaultRootWindow(in.Dpy()), False, GrabModeAsync,
                          GrabModeAsync, CurrentTime),
            GrabSuccess);
  in.Sync();
  seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::FocusOut; });
  ASSERT_NE(FindEvent(seen, EventType::FocusOut), nullptr);
  // Alt is let go while the other client still holds the grab, so the release goes to that client.
  // Ungrabbing first would send it to our window.
  Shell("xdotool keyup alt");
  XUngrabKeyboard(in.Dpy(), CurrentTime);
  in.Sync();
  seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::FocusIn; });
  ASSERT_NE(FindEvent(seen, EventType::FocusIn), nullptr);
  EXPECT_EQ(FindEvent(seen, EventType::KeyUp), nullptr);
}

TEST_F(X11Keyboard, AnotherClientsPointerGrabTakesTheFocusAwayUntilItEnds) {
  Inspector& in = Inspector::Get();
  // Puts the pointer over the window before another client grabs it.
  Shell("xdotool mousemove 200 200");
  PumpFor(100);
  ASSERT_EQ(XGrabPointer(in.Dpy(), DefaultRootWindow(in.Dpy()), False, ButtonPressMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime),
            GrabSuccess);
  in.Sync();
  std::vector<Event> seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::FocusOut; });
  ASSERT_NE(FindEvent(seen, EventType::FocusOut), nullptr);
  XUngrabPointer(in.Dpy(), CurrentTime);
  in.Sync();
  seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::FocusIn; });
  EXPECT_NE(FindEvent(seen, EventType::FocusIn), nullptr);
}

TEST_F(X11Keyboard, KeysHeldWhenTheFocusLeftAreForgotten) {
  Shell("xdotool keydown a");
  std::vector<Event> seen =
      PumpUntil(2000, [](const Event& e) { return e.type == EventType::KeyDown; });
  ASSERT_NE(FindEvent(seen, EventType::KeyDown), nullptr);
  TestWindow other(31, RECT{500, 100, 600, 200}, "other");
  ASSERT_TRUE(other.ShowAndWait(true));
  // The release reaches the other window, since that one has the focus now.
  Shell("xdotool keyup a");
  Be().FocusNativeWindow(window_->Hwnd());
  seen = PumpUntil(2000, [&](const Event& e) {
    // Two windows are changing focus here, so the event must also name the right one.
    return e.type == EventType::FocusIn && e.hwnd == window_->Hwnd();
  });
  ASSERT_NE(FindEvent(seen, EventType::FocusIn), nullptr);
  seen = Keys("key a", 'A');
  const Event* down = FindEvent(seen, EventType::KeyDown);
  ASSERT_NE(down, nullptr);
  // If the first press were still remembered as held, this one would be marked as a repeat.
  EXPECT_FALSE(down->repeat);
}

}  // namespace
}  // namespace x11test
