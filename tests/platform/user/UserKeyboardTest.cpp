/*
 * Checks the keyboard tables of the user layer against a US layout: key names, scan codes, virtual
 * keys and characters, and the conversions between them. Most tests walk a table of inputs and
 * expected results through the public Win32 calls, and some also through the internal
 * user::ScanCodeFromVk and user::VkFromScanCode, which carry the extended flag separately. The
 * round trip test ties both directions together by sending virtual keys to scan codes and back.
 * The tests keep no state between them: modifiers are passed in as a key state array where they
 * matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/wintypes.h"

#include "user/Keyboard.h"
#include "user/winuser.h"

namespace {

// Builds the lParam of a key message: repeat count 1, scan code from bit 16, extended flag in bit
// 24 and, with eitherSide, the "don't care" bit 25. Right Ctrl, scan code 0x1D and extended, gives
// 0x011D0001.
LONG KeyLParam(UINT scan, bool extended, bool eitherSide = false) {
  return static_cast<LONG>(1 | scan << 16 | (extended ? 1u << 24 : 0) |
                           (eitherSide ? 1u << 25 : 0));
}

// The buffer is filled with 'x' first, so the length check holds only if the call wrote a
// terminator right after the characters it counted.
std::string KeyName(LONG lParam) {
  char buf[64];
  std::memset(buf, 'x', sizeof buf);
  int n = GetKeyNameTextA(lParam, buf, sizeof buf);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

}  // namespace

TEST(UserKeyboard, KeyNamesOfAUsKeyboard) {
  // A name belongs to the pair of scan code and extended flag, not to the scan code alone: 0x1C is
  // "Enter" without the flag and "Num Enter" with it. Right Shift is an exception among the
  // right-hand modifiers, having a scan code of its own and no flag.
  struct Case {
    UINT scan;
    bool extended;
    const char* name;
  } cases[] = {
      {0x1E, false, "A"},
      {0x2C, false, "Z"},
      {0x02, false, "1"},
      {0x0B, false, "0"},
      {0x01, false, "Esc"},
      {0x0E, false, "Backspace"},
      {0x0F, false, "Tab"},
      {0x1C, false, "Enter"},
      {0x1D, false, "Ctrl"},
      {0x2A, false, "Shift"},
      {0x36, false, "Right Shift"},
      {0x38, false, "Alt"},
      {0x39, false, "Space"},
      {0x3A, false, "Caps Lock"},
      {0x3B, false, "F1"},
      {0x44, false, "F10"},
      {0x57, false, "F11"},
      {0x58, false, "F12"},
      {0x45, true, "Num Lock"},
      {0x46, false, "Scroll Lock"},
      {0x37, false, "Num *"},
      // the keypad without the extended bit
      {0x47, false, "Num 7"},
      {0x48, false, "Num 8"},
      {0x49, false, "Num 9"},
      {0x4A, false, "Num -"},
      {0x4B, false, "Num 4"},
      {0x4C, false, "Num 5"},
      {0x4D, false, "Num 6"},
      {0x4E, false, "Num +"},
      {0x4F, false, "Num 1"},
      {0x50, false, "Num 2"},
      {0x51, false, "Num 3"},
      {0x52, false, "Num 0"},
      {0x53, false, "Num Del"},
      // the same scan codes with it: the editing block and the arrows
      {0x47, true, "Home"},
      {0x48, true, "Up"},
      {0x49, true, "Page Up"},
      {0x4B, true, "Left"},
      {0x4D, true, "Right"},
      {0x4F, true, "End"},
      {0x50, true, "Down"},
      {0x51, true, "Page Down"},
      {0x52, true, "Insert"},
      {0x53, true, "Delete"},
      {0x1C, true, "Num Enter"},
      {0x35, true, "Num /"},
      {0x1D, true, "Right Ctrl"},
      {0x38, true, "Right Alt"},
      {0x5B, true, "Left Windows"},
      {0x5C, true, "Right Windows"},
      {0x5D, true, "Application"},
      // punctuation is named by its unshifted character
      {0x27, false, ";"},
      {0x0D, false, "="},
      {0x33, false, ","},
      {0x0C, false, "-"},
      {0x34, false, "."},
      {0x35, false, "/"},
      {0x29, false, "`"},
      {0x1A, false, "["},
      {0x2B, false, "\\"},
      {0x1B, false, "]"},
      {0x28, false, "'"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyName(KeyLParam(c.scan, c.extended)), c.name)
        << std::hex << c.scan << (c.extended ? " extended" : "");
}

// The bit merges left and right modifiers only. Scan code 0x53 still reads "Delete" or "Num Del"
// by its extended flag, because those are different keys and not two sides of one.
TEST(UserKeyboard, DontCareBitDropsTheSideOfModifiers) {
  EXPECT_EQ(KeyName(KeyLParam(0x36, false, true)), "Shift");
  EXPECT_EQ(KeyName(KeyLParam(0x1D, true, true)), "Ctrl");
  EXPECT_EQ(KeyName(KeyLParam(0x38, true, true)), "Alt");
  EXPECT_EQ(KeyName(KeyLParam(0x53, true, true)), "Delete");
  EXPECT_EQ(KeyName(KeyLParam(0x53, false, true)), "Num Del");
}

TEST(UserKeyboard, KeyNameIsTruncatedAndTerminated) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // The size includes the terminator: 5 bytes hold "Page" of "Page Down" plus the null at buf[4],
  // and the return value counts 4. The 'x' left at buf[5] shows that nothing was written past the
  // given size.
  EXPECT_EQ(GetKeyNameTextA(KeyLParam(0x51, true), buf, 5), 4);
  EXPECT_STREQ(buf, "Page");
  EXPECT_EQ(buf[5], 'x');
  // Room for the terminator alone gives an empty string and 0. A null buffer also gives 0, and
  // with size 0 not even the terminator may be written.
  EXPECT_EQ(GetKeyNameTextA(KeyLParam(0x1E, false), buf, 1), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(GetKeyNameTextA(KeyLParam(0x1E, false), nullptr, 8), 0);
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetKeyNameTextA(KeyLParam(0x1E, false), buf, 0), 0);
  EXPECT_EQ(buf[0], 'x');
  // No key has scan code 0x7F.
  EXPECT_EQ(GetKeyNameTextA(KeyLParam(0x7F, false), buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
}

TEST(UserKeyboard, VirtualKeyToScanCode) {
  struct Case {
    UINT vk;
    UINT scan;
    bool extended;
  } cases[] = {
      {'A', 0x1E, false},         {'Q', 0x10, false},          {'1', 0x02, false},
      {'0', 0x0B, false},         {VK_RETURN, 0x1C, false},    {VK_ESCAPE, 0x01, false},
      {VK_F10, 0x44, false},      {VK_F11, 0x57, false},       {VK_MENU, 0x38, false},
      {VK_LMENU, 0x38, false},    {VK_RMENU, 0x38, true},      {VK_CONTROL, 0x1D, false},
      {VK_RCONTROL, 0x1D, true},  {VK_SHIFT, 0x2A, false},     {VK_RSHIFT, 0x36, false},
      {VK_DELETE, 0x53, true},    {VK_INSERT, 0x52, true},     {VK_HOME, 0x47, true},
      {VK_END, 0x4F, true},       {VK_PRIOR, 0x49, true},      {VK_NEXT, 0x51, true},
      {VK_UP, 0x48, true},        {VK_DOWN, 0x50, true},       {VK_LEFT, 0x4B, true},
      {VK_RIGHT, 0x4D, true},     {VK_NUMPAD7, 0x47, false},   {VK_NUMPAD0, 0x52, false},
      {VK_DECIMAL, 0x53, false},  {VK_MULTIPLY, 0x37, false},  {VK_ADD, 0x4E, false},
      {VK_SUBTRACT, 0x4A, false}, {VK_DIVIDE, 0x35, true},     {VK_CLEAR, 0x4C, false},
      {VK_SPACE, 0x39, false},    {VK_TAB, 0x0F, false},       {VK_BACK, 0x0E, false},
      {VK_NUMLOCK, 0x45, true},   {VK_LWIN, 0x5B, true},       {VK_APPS, 0x5D, true},
      {VK_OEM_1, 0x27, false},    {VK_OEM_2, 0x35, false},     {VK_OEM_3, 0x29, false},
      {VK_OEM_PLUS, 0x0D, false}, {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_7, 0x28, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vk " << std::hex << c.vk);
    // MapVirtualKeyA returns the bare scan code, so VK_MENU and VK_RMENU both give 0x38; only
    // ScanCodeFromVk tells them apart through its flag.
    EXPECT_EQ(MapVirtualKeyA(c.vk, MAPVK_VK_TO_VSC), c.scan);
    // Starts as the opposite of the expected value, so a call that left the flag untouched would
    // fail.
    bool extended = !c.extended;
    EXPECT_EQ(user::ScanCodeFromVk(c.vk, &extended), c.scan);
    EXPECT_EQ(extended, c.extended);
  }
  // For a key without a scan code the flag must be cleared, not left as it was. The pointer may
  // also be null when the caller has no use for the flag.
  bool extended = true;
  EXPECT_EQ(user::ScanCodeFromVk(0xFF, &extended), 0u);
  EXPECT_FALSE(extended);
  EXPECT_EQ(user::ScanCodeFromVk(VK_HOME, nullptr), 0x47u);
  EXPECT_EQ(MapVirtualKeyA(0, MAPVK_VK_TO_VSC), 0u);
  // 7 is not one of the mapping types used here, and such a type gives 0 even for a key that has a
  // mapping.
  EXPECT_EQ(MapVirtualKeyA('A', 7), 0u);
}

// Every key that has its own virtual key comes back to it through its scan code.
TEST(UserKeyboard, ScanCodesRoundTrip) {
  for (UINT vk = 1; vk < 256; ++vk) {
    bool extended = false;
    UINT scan = user::ScanCodeFromVk(vk, &extended);
    // Virtual keys without a scan code have nothing to come back from.
    if (scan == 0) continue;
    SCOPED_TRACE(::testing::Message() << "vk " << std::hex << vk << " scan " << scan);
    UINT back = user::VkFromScanCode(scan, extended);
    // MapVirtualKeyA takes the extended flag as an 0xE0 prefix in the high byte: VK_RCONTROL gives
    // scan code 0x1D with the flag, so 0xE01D is looked up. The _EX mapping keeps the side, while
    // VkFromScanCode does not.
    UINT sided = MapVirtualKeyA(extended ? 0xE000 | scan : scan, MAPVK_VSC_TO_VK_EX);
    // VK_NUMPAD7, for example, has scan code 0x47 without the flag, and that reads back as
    // VK_HOME.
    if ((vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_DECIMAL) {
      // The key message of a keypad key reads as the editing key it doubles as.
      EXPECT_FALSE(extended);
      EXPECT_NE(back, vk);
      continue;
    }
    switch (vk) {
      case VK_LSHIFT:
      case VK_RSHIFT:
        EXPECT_EQ(back, static_cast<UINT>(VK_SHIFT));
        EXPECT_EQ(sided, vk);
        break;
      case VK_LCONTROL:
      case VK_RCONTROL:
        EXPECT_EQ(back, static_cast<UINT>(VK_CONTROL));
        EXPECT_EQ(sided, vk);
        break;
      case VK_LMENU:
      case VK_RMENU:
        EXPECT_EQ(back, static_cast<UINT>(VK_MENU));
        EXPECT_EQ(sided, vk);
        break;
      // A modifier without a side has the scan code of its left key, so the mapping that keeps
      // sides answers with the left one.
      case VK_SHIFT:
        EXPECT_EQ(sided, static_cast<UINT>(VK_LSHIFT));
        EXPECT_EQ(back, vk);
        break;
      case VK_CONTROL:
        EXPECT_EQ(sided, static_cast<UINT>(VK_LCONTROL));
        EXPECT_EQ(back, vk);
        break;
      case VK_MENU:
        EXPECT_EQ(sided, static_cast<UINT>(VK_LMENU));
        EXPECT_EQ(back, vk);
        break;
      default:
        EXPECT_EQ(back, vk);
        EXPECT_EQ(sided, vk);
    }
  }
}

TEST(UserKeyboard, ScanCodeToVirtualKey) {
  // A code carries its prefix in the high byte. Home is found with and without it, but there is no
  // extended 'A', so 0xE01E gives 0, and so does 0x121E, whose high byte is not a known prefix.
  struct Case {
    UINT code;
    UINT vk;
    UINT vkEx;
  } cases[] = {
      {0x1E, 'A', 'A'},
      {0x2A, VK_SHIFT, VK_LSHIFT},
      {0x36, VK_SHIFT, VK_RSHIFT},
      {0x1D, VK_CONTROL, VK_LCONTROL},
      {0xE01D, VK_CONTROL, VK_RCONTROL},
      {0x38, VK_MENU, VK_LMENU},
      {0xE038, VK_MENU, VK_RMENU},
      {0x47, VK_HOME, VK_HOME},
      {0xE047, VK_HOME, VK_HOME},
      {0x53, VK_DELETE, VK_DELETE},
      {0x37, VK_MULTIPLY, VK_MULTIPLY},
      {0xE035, VK_DIVIDE, VK_DIVIDE},
      {0x35, VK_OEM_2, VK_OEM_2},
      {0xE01C, VK_RETURN, VK_RETURN},
      {0x7F, 0, 0},
      {0xE01E, 0, 0},
      {0x121E, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapVirtualKeyA(c.code, MAPVK_VSC_TO_VK), c.vk) << std::hex << c.code;
    EXPECT_EQ(MapVirtualKeyA(c.code, MAPVK_VSC_TO_VK_EX), c.vkEx) << std::hex << c.code;
  }
  EXPECT_EQ(user::VkFromScanCode(0x47, false), static_cast<UINT>(VK_HOME));
  EXPECT_EQ(user::VkFromScanCode(0x1D, true), static_cast<UINT>(VK_CONTROL));
  EXPECT_EQ(user::VkFromScanCode(0x1E, true), 0u);
}

TEST(UserKeyboard, VirtualKeyToUnshiftedCharacter) {
  // Letters come back as capitals although no Shift is involved, while the other keys give their
  // unshifted character. Keys that type nothing, such as Shift, F1 or Home, give 0.
  struct Case {
    UINT vk;
    UINT ch;
  } cases[] = {
      {'A', 'A'},           {'Z', 'Z'},         {'5', '5'},          {VK_SPACE, ' '},
      {VK_OEM_1, ';'},      {VK_OEM_PLUS, '='}, {VK_OEM_COMMA, ','}, {VK_OEM_MINUS, '-'},
      {VK_OEM_PERIOD, '.'}, {VK_OEM_2, '/'},    {VK_OEM_3, '`'},     {VK_OEM_4, '['},
      {VK_OEM_5, '\\'},     {VK_OEM_6, ']'},    {VK_OEM_7, '\''},    {VK_RETURN, '\r'},
      {VK_TAB, '\t'},       {VK_BACK, '\b'},    {VK_ESCAPE, 0x1B},   {VK_NUMPAD3, '3'},
      {VK_MULTIPLY, '*'},   {VK_DIVIDE, '/'},   {VK_DECIMAL, '.'},   {VK_SHIFT, 0},
      {VK_F1, 0},           {VK_HOME, 0},       {VK_DELETE, 0},      {0xFF, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapVirtualKeyA(c.vk, MAPVK_VK_TO_CHAR), c.ch) << std::hex << c.vk;
}

TEST(UserKeyboard, VkKeyScanGivesKeyAndShiftState) {
  // The low byte is the virtual key and the high byte the modifiers needed, 1 for Shift and 2 for
  // Ctrl. So 0x1E is 0x300 | '6', typed with Ctrl+Shift+6, and a line feed is Ctrl+Return.
  struct Case {
    char ch;
    SHORT result;
  } cases[] = {
      {'a', 'A'},
      {'A', 0x100 | 'A'},
      {'z', 'Z'},
      {'1', '1'},
      {'!', 0x100 | '1'},
      {'@', 0x100 | '2'},
      {'*', 0x100 | '8'},
      {' ', VK_SPACE},
      {';', VK_OEM_1},
      {':', 0x100 | VK_OEM_1},
      {'?', 0x100 | VK_OEM_2},
      {'~', 0x100 | VK_OEM_3},
      {'\\', VK_OEM_5},
      {'|', 0x100 | VK_OEM_5},
      {'"', 0x100 | VK_OEM_7},
      {'\r', VK_RETURN},
      {'\t', VK_TAB},
      {'\b', VK_BACK},
      {'\x1b', VK_ESCAPE},
      {'\n', 0x200 | VK_RETURN},
      {'\x01', 0x200 | 'A'},
      {'\x1a', 0x200 | 'Z'},
      {'\x7f', 0x200 | VK_BACK},
      {'\x1e', 0x300 | '6'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VkKeyScanA(c.ch), c.result) << "char " << static_cast<int>(c.ch);
  // These bytes are outside ASCII and no key of the layout types them, which is reported as -1.
  EXPECT_EQ(VkKeyScanA(static_cast<CHAR>(0x82)), -1);
  EXPECT_EQ(VkKeyScanA(static_cast<CHAR>(0xB1)), -1);
}

TEST(UserKeyboard, ToAsciiFollowsModifiersAndCapsLock) {
  enum : BYTE { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kCaps = 8 };
  // Caps Lock acts on letters only and cancels out with Shift: both together give 'a', but '1'
  // stays '1' and the bracket key still needs Shift for '{'. Ctrl with Alt types nothing for 'A',
  // and '6' needs Ctrl and Shift together to give 0x1E.
  struct Case {
    UINT vk;
    BYTE mods;
    int count;
    WORD ch;
  } cases[] = {
      {'A', kNone, 1, 'a'},         {'A', kShift, 1, 'A'},
      {'A', kCaps, 1, 'A'},         {'A', kCaps | kShift, 1, 'a'},
      {'A', kCtrl, 1, 0x01},        {'A', kAlt, 1, 'a'},
      {'A', kCtrl | kAlt, 0, 0},    {'1', kCaps, 1, '1'},
      {'1', kShift, 1, '!'},        {VK_OEM_4, kShift | kCaps, 1, '{'},
      {VK_OEM_4, kCtrl, 1, 0x1B},   {VK_RETURN, kNone, 1, '\r'},
      {VK_RETURN, kCtrl, 1, '\n'},  {VK_BACK, kCtrl, 1, 0x7F},
      {VK_SPACE, kShift, 1, ' '},   {VK_NUMPAD4, kNone, 1, '4'},
      {VK_DECIMAL, kShift, 1, '.'}, {VK_ADD, kNone, 1, '+'},
      {VK_NUMPAD4, kCtrl, 0, 0},    {VK_LEFT, kNone, 0, 0},
      {VK_F5, kShift, 0, 0},        {VK_SHIFT, kShift, 0, 0},
      {'6', kCtrl, 0, 0},           {'6', kCtrl | kShift, 1, 0x1E},
  };
  for (const Case& c : cases) {
    BYTE state[256] = {};
    // In a key state array 0x80 means held and 0x01 means toggled on. Held modifiers are set under
    // both the general key and one side, as in a real keyboard state, while Caps Lock counts by
    // its toggle bit.
    if (c.mods & kShift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (c.mods & kCtrl) state[VK_CONTROL] = state[VK_RCONTROL] = 0x80;
    if (c.mods & kAlt) state[VK_MENU] = state[VK_LMENU] = 0x80;
    if (c.mods & kCaps) state[VK_CAPITAL] = 0x01;
    WORD out = 0xFFFF;
    int n = ToAscii(c.vk, user::ScanCodeFromVk(c.vk, nullptr), state, &out, 0);
    SCOPED_TRACE(::testing::Message() << "vk " << std::hex << c.vk << " mods " << int(c.mods));
    EXPECT_EQ(n, c.count);
    // With a count of 0 there is no character to compare, so out is looked at only when one was
    // produced.
    if (n == 1) {
      EXPECT_EQ(out, c.ch);
    }
  }
  // Only the side keys held, as a hook might report them.
  BYTE state[256] = {};
  // Only the right Shift is set, not VK_SHIFT, and it must still count as Shift and give the
  // capital.
  state[VK_RSHIFT] = 0x80;
  WORD out = 0;
  EXPECT_EQ(ToAscii('Q', 0x10, state, &out, 0), 1);
  EXPECT_EQ(out, 'Q');
  // Held down without the toggle bit, Caps Lock changes nothing.
  BYTE held[256] = {};
  held[VK_CAPITAL] = 0x80;
  EXPECT_EQ(ToAscii('Q', 0x10, held, &out, 0), 1);
  EXPECT_EQ(out, 'q');
  // A null state array reads as no modifiers at all. A null output pointer gives 0, although the
  // key would type a character.
  EXPECT_EQ(ToAscii('Q', 0x10, nullptr, &out, 0), 1);
  EXPECT_EQ(out, 'q');
  EXPECT_EQ(ToAscii('Q', 0x10, state, nullptr, 0), 0);
}
