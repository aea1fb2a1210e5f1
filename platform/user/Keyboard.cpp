// The keyboard layout: a US keyboard with set-1 scan codes and the US-English key
// names.
#include "user/Keyboard.h"

#include <cstring>

#include "base/wintypes.h"

#include "user/winuser.h"

namespace {

// The layout is one constant table that linear searches read in several directions: virtual key to
// scan code and back, key to name or character, and character to the key and modifiers that type
// it. A second, smaller table holds the keypad's Num Lock meanings, whose scan codes already
// belong to navigation keys in the main one; translations that start from a virtual key try it
// first. Nothing here is remembered between calls: modifier state comes in as an argument. No
// character is marked by -1 rather than 0, because 0 is a real result, that of Ctrl+Shift+2.
constexpr short kNone = -1;

// A key is identified by scan and extended together, not by scan alone: 0x1C is Enter without the
// flag and Num Enter with it. The four character fields follow the order of the shift-state
// numbers 0 to 3 that VkKeyScanA returns, so the two must stay in step.
struct Key {
  BYTE scan;
  bool extended;
  BYTE vk;           // left or right for Shift, Ctrl and Alt
  const char* name;  // null: the key is named by its character
  // The character with no modifier, Shift, Ctrl, Ctrl+Shift; kNone where there is none.
  short plain, shifted, ctrl, ctrlShift;
};

// For keys whose name can't be their character. With the defaults the key types nothing, as F1
// does; Space passes ' ' and still reports "Space", since a name wins over the character in
// GetKeyNameTextA.
constexpr Key Named(BYTE scan, bool extended, BYTE vk, const char* name, short plain = kNone,
                    short shifted = kNone, short ctrl = kNone) {
  return Key{scan, extended, vk, name, plain, shifted, ctrl, kNone};
}

// Derives all columns from the capital, which is also the virtual key. For 'C' (67) that gives 'c'
// (99), 'C', and the control character 67 - 65 + 1 = 3 for Ctrl+C.
constexpr Key Letter(BYTE scan, char upper) {
  const short lower = upper - 'A' + 'a';
  const short control = upper - 'A' + 1;
  return Key{scan, false, static_cast<BYTE>(upper), nullptr, lower, upper, control, kNone};
}

// The Ctrl columns are short, not char, so that they can hold kNone beside the real character
// 0x00. There is no name, so the plain character must exist: GetKeyNameTextA uses it as the key's
// name.
constexpr Key Symbol(BYTE scan, BYTE vk, char plain, char shifted, short ctrl = kNone,
                     short ctrlShift = kNone) {
  return Key{scan, false, vk, nullptr, plain, shifted, ctrl, ctrlShift};
}

// Where several keys give one virtual key or one character, the first listed is the
// one a lookup by virtual key or by character finds: the main block before the
// keypad, the editing block before the keypad keys that double as it.
constexpr Key kKeys[] = {
    Named(0x01, false, VK_ESCAPE, "Esc", 0x1B, 0x1B, 0x1B),
    Symbol(0x02, '1', '1', '!'),
    Symbol(0x03, '2', '2', '@', kNone, 0x00),
    Symbol(0x04, '3', '3', '#'),
    Symbol(0x05, '4', '4', '$'),
    Symbol(0x06, '5', '5', '%'),
    Symbol(0x07, '6', '6', '^', kNone, 0x1E),
    Symbol(0x08, '7', '7', '&'),
    Symbol(0x09, '8', '8', '*'),
    Symbol(0x0A, '9', '9', '('),
    Symbol(0x0B, '0', '0', ')'),
    Symbol(0x0C, VK_OEM_MINUS, '-', '_', kNone, 0x1F),
    Symbol(0x0D, VK_OEM_PLUS, '=', '+'),
    Named(0x0E, false, VK_BACK, "Backspace", '\b', '\b', 0x7F),
    Named(0x0F, false, VK_TAB, "Tab", '\t', '\t'),
    Letter(0x10, 'Q'),
    Letter(0x11, 'W'),
    Letter(0x12, 'E'),
    Letter(0x13, 'R'),
    Letter(0x14, 'T'),
    Letter(0x15, 'Y'),
    Letter(0x16, 'U'),
    Letter(0x17, 'I'),
    Letter(0x18, 'O'),
    Letter(0x19, 'P'),
    Symbol(0x1A, VK_OEM_4, '[', '{', 0x1B),
    Symbol(0x1B, VK_OEM_6, ']', '}', 0x1D),
    Named(0x1C, false, VK_RETURN, "Enter", '\r', '\r', '\n'),
    Named(0x1D, false, VK_LCONTROL, "Ctrl"),
    Letter(0x1E, 'A'),
    Letter(0x1F, 'S'),
    Letter(0x20, 'D'),
    Letter(0x21, 'F'),
    Letter(0x22, 'G'),
    Letter(0x23, 'H'),
    Letter(0x24, 'J'),
    Letter(0x25, 'K'),
    Letter(0x26, 'L'),
    Symbol(0x27, VK_OEM_1, ';', ':'),
    Symbol(0x28, VK_OEM_7, '\'', '"'),
    Symbol(0x29, VK_OEM_3, '`', '~'),
    Named(0x2A, false, VK_LSHIFT, "Shift"),
    Symbol(0x2B, VK_OEM_5, '\\', '|', 0x1C),
    Letter(0x2C, 'Z'),
    Letter(0x2D, 'X'),
    Letter(0x2E, 'C'),
    Letter(0x2F, 'V'),
    Letter(0x30, 'B'),
    Letter(0x31, 'N'),
    Letter(0x32, 'M'),
    Symbol(0x33, VK_OEM_COMMA, ',', '<'),
    Symbol(0x34, VK_OEM_PERIOD, '.', '>'),
    Symbol(0x35, VK_OEM_2, '/', '?'),
    Named(0x36, false, VK_RSHIFT, "Right Shift"),
    Named(0x37, false, VK_MULTIPLY, "Num *", '*', '*'),
    Named(0x38, false, VK_LMENU, "Alt"),
    Named(0x39, false, VK_SPACE, "Space", ' ', ' ', ' '),
    Named(0x3A, false, VK_CAPITAL, "Caps Lock"),
    Named(0x3B, false, VK_F1, "F1"),
    Named(0x3C, false, VK_F2, "F2"),
    Named(0x3D, false, VK_F3, "F3"),
    Named(0x3E, false, VK_F4, "F4"),
    Named(0x3F, false, VK_F5, "F5"),
    Named(0x40, false, VK_F6, "F6"),
    Named(0x41, false, VK_F7, "F7"),
    Named(0x42, false, VK_F8, "F8"),
    Named(0x43, false, VK_F9, "F9"),
    Named(0x44, false, VK_F10, "F10"),
    Named(0x45, false, VK_PAUSE, "Pause"),
    Named(0x46, false, VK_SCROLL, "Scroll Lock"),
    Named(0x57, false, VK_F11, "F11"),
    Named(0x58, false, VK_F12, "F12"),
    Symbol(0x56, VK_OEM_102, '\\', '|', 0x1C),

    Named(0x1C, true, VK_RETURN, "Num Enter", '\r', '\r', '\n'),
    Named(0x1D, true, VK_RCONTROL, "Right Ctrl"),
    Named(0x35, true, VK_DIVIDE, "Num /", '/', '/'),
    Named(0x37, true, VK_SNAPSHOT, "Prnt Scrn"),
    Named(0x38, true, VK_RMENU, "Right Alt"),
    Named(0x45, true, VK_NUMLOCK, "Num Lock"),
    Named(0x46, true, VK_CANCEL, "Break", 0x03, 0x03, 0x03),
    Named(0x47, true, VK_HOME, "Home"),
    Named(0x48, true, VK_UP, "Up"),
    Named(0x49, true, VK_PRIOR, "Page Up"),
    Named(0x4B, true, VK_LEFT, "Left"),
    Named(0x4D, true, VK_RIGHT, "Right"),
    Named(0x4F, true, VK_END, "End"),
    Named(0x50, true, VK_DOWN, "Down"),
    Named(0x51, true, VK_NEXT, "Page Down"),
    Named(0x52, true, VK_INSERT, "Insert"),
    Named(0x53, true, VK_DELETE, "Delete"),
    Named(0x5B, true, VK_LWIN, "Left Windows"),
    Named(0x5C, true, VK_RWIN, "Right Windows"),
    Named(0x5D, true, VK_APPS, "Application"),

    // The keypad with Num Lock off.
    Named(0x47, false, VK_HOME, "Num 7"),
    Named(0x48, false, VK_UP, "Num 8"),
    Named(0x49, false, VK_PRIOR, "Num 9"),
    Named(0x4A, false, VK_SUBTRACT, "Num -", '-', '-'),
    Named(0x4B, false, VK_LEFT, "Num 4"),
    Named(0x4C, false, VK_CLEAR, "Num 5"),
    Named(0x4D, false, VK_RIGHT, "Num 6"),
    Named(0x4E, false, VK_ADD, "Num +", '+', '+'),
    Named(0x4F, false, VK_END, "Num 1"),
    Named(0x50, false, VK_DOWN, "Num 2"),
    Named(0x51, false, VK_NEXT, "Num 3"),
    Named(0x52, false, VK_INSERT, "Num 0"),
    Named(0x53, false, VK_DELETE, "Num Del"),
};

// The keypad with Num Lock on.
struct PadKey {
  BYTE vk;
  BYTE scan;
  char ch;
};

// These scan codes repeat the keypad rows of kKeys: 0x47 is VK_NUMPAD7 here and VK_HOME there.
// Lookups by scan code don't read this table, so they give VK_HOME for 0x47.
constexpr PadKey kPad[] = {
    {VK_NUMPAD0, 0x52, '0'}, {VK_NUMPAD1, 0x4F, '1'}, {VK_NUMPAD2, 0x50, '2'},
    {VK_NUMPAD3, 0x51, '3'}, {VK_NUMPAD4, 0x4B, '4'}, {VK_NUMPAD5, 0x4C, '5'},
    {VK_NUMPAD6, 0x4D, '6'}, {VK_NUMPAD7, 0x47, '7'}, {VK_NUMPAD8, 0x48, '8'},
    {VK_NUMPAD9, 0x49, '9'}, {VK_DECIMAL, 0x53, '.'},
};

// A code without sides comes back unchanged, so comparing the result with the input tells whether
// a key has a left or right twin.
UINT Unsided(UINT vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return vk;
  }
}

bool IsLetter(const Key& k) { return k.vk >= 'A' && k.vk <= 'Z'; }

// No two rows share both scan code and flag, so the table's order doesn't matter for this lookup
// as it does for the others.
const Key* FindByScan(UINT scan, bool extended) {
  for (const Key& k : kKeys)
    if (k.scan == scan && k.extended == extended) return &k;
  return nullptr;
}

// VK_RSHIFT matches its own row, while VK_SHIFT matches through Unsided and stops at the first
// Shift listed, the left one.
const Key* FindByVk(UINT vk) {
  if (vk == 0) return nullptr;
  for (const Key& k : kKeys)
    if (k.vk == vk || Unsided(k.vk) == vk) return &k;
  return nullptr;
}

// kKeys has no row for these virtual keys, so a caller that skipped this lookup would take the
// keypad digits for unknown keys.
const PadKey* FindPad(UINT vk) {
  for (const PadKey& p : kPad)
    if (p.vk == vk) return &p;
  return nullptr;
}

// What MapVirtualKey gives for a key: letters in upper case.
short PlainCharacter(const Key& k) { return IsLetter(k) ? k.shifted : k.plain; }

// The high bit of a state byte means held down. Merging the three bytes accepts an array that sets
// just the general code as well as one that sets just a side.
bool Down(const BYTE* state, UINT either, UINT left, UINT right) {
  return (state[either] | state[left] | state[right]) & 0x80;
}

}  // namespace

namespace user {

UINT ScanCodeFromVk(UINT vk, bool* extended) {
  // Written before the lookups, so it is also false for a keypad digit and for an unknown key.
  if (extended) *extended = false;
  if (const PadKey* p = FindPad(vk)) return p->scan;
  const Key* k = FindByVk(vk);
  if (!k) return 0;
  if (extended) *extended = k->extended;
  return k->scan;
}

UINT VkFromScanCode(UINT scan, bool extended) {
  const Key* k = FindByScan(scan, extended);
  return k ? Unsided(k->vk) : 0;
}

}  // namespace user

UINT MapVirtualKeyA(UINT code, UINT mapType) {
  switch (mapType) {
    // The extended flag is dropped, so VK_HOME gives a bare 0x47, the same as VK_NUMPAD7.
    case MAPVK_VK_TO_VSC:
      return user::ScanCodeFromVk(code, nullptr);
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
      // An extended key may come with its 0xE0 prefix in the high byte.
      UINT prefix = code >> 8;
      // 0xE01D is the right Ctrl: the plain mapping gives VK_CONTROL for it, the EX one
      // VK_RCONTROL. Another prefix, as in 0xE11D, maps to nothing.
      if (prefix != 0 && prefix != 0xE0) return 0;
      const Key* k = FindByScan(code & 0xFF, prefix == 0xE0);
      if (!k) return 0;
      return mapType == MAPVK_VSC_TO_VK_EX ? k->vk : Unsided(k->vk);
    }
    case MAPVK_VK_TO_CHAR: {
      if (const PadKey* p = FindPad(code)) return static_cast<BYTE>(p->ch);
      const Key* k = FindByVk(code);
      // kNone has to be caught before the cast to BYTE, which would turn -1 into character 255.
      if (!k || PlainCharacter(*k) == kNone) return 0;
      return static_cast<BYTE>(PlainCharacter(*k));
    }
    default:
      return 0;
  }
}

// Reads a key message's lParam: scan code in bits 16 to 23, the extended flag in bit 24, and in
// bit 25 the wish not to tell left from right. Returns the length without the terminator, 0 for an
// unknown key.
int GetKeyNameTextA(LONG lParam, LPSTR name, int size) {
  if (!name || size <= 0) return 0;
  name[0] = '\0';
  const UINT scan = (lParam >> 16) & 0xFF;
  const bool extended = (lParam >> 24) & 1;
  const bool eitherSide = (lParam >> 25) & 1;
  const Key* k = FindByScan(scan, extended);
  if (!k) return 0;
  // Turns "Right Shift" into "Shift" by going to the first row of the pair. The search can't fail,
  // because the present row matches the unsided code itself.
  if (eitherSide && Unsided(k->vk) != k->vk) k = FindByVk(Unsided(k->vk));
  // For a named key without a character this holds a meaningless byte, but then the name is used
  // instead.
  char single[2] = {static_cast<char>(PlainCharacter(*k)), '\0'};
  const char* text = k->name ? k->name : single;
  const int length = static_cast<int>(std::strlen(text));
  // Leaves room for the terminator: with size 4, "Backspace" becomes "Bac" and 3 is returned; with
  // size 1 the result is an empty string.
  const int copied = length < size - 1 ? length : size - 1;
  std::memcpy(name, text, copied);
  name[copied] = '\0';
  return copied;
}

SHORT VkKeyScanA(CHAR ch) {
  // Without the unsigned step, character 0xFF could become -1, equal kNone and match the first
  // empty column.
  const short c = static_cast<unsigned char>(ch);
  for (const Key& k : kKeys) {
    const short columns[] = {k.plain, k.shifted, k.ctrl, k.ctrlShift};
    // The column number is the shift state: bit 0 is Shift, bit 1 is Ctrl. 'A' is found in column
    // 1 of its row, giving 0x141; '*' is found on the 8 key as 0x138 before the keypad's row is
    // reached.
    for (int shiftState = 0; shiftState < 4; ++shiftState)
      if (columns[shiftState] == c) return static_cast<SHORT>(shiftState << 8 | k.vk);
  }
  return -1;
}

// Returns 1 with one character stored or 0 with the output untouched; there are no dead keys. The
// scan code and flags don't take part.
int ToAscii(UINT vk, UINT, const BYTE* keyState, LPWORD out, UINT) {
  if (!out) return 0;
  static const BYTE kNoKeys[256] = {};
  const BYTE* state = keyState ? keyState : kNoKeys;
  const bool shift = Down(state, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  const bool ctrl = Down(state, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  const bool alt = Down(state, VK_MENU, VK_LMENU, VK_RMENU);
  // Ctrl+Alt is AltGr, which gives nothing on a US keyboard.
  if (ctrl && alt) return 0;

  short c = kNone;
  if (const PadKey* p = FindPad(vk)) {
    // Keypad digits ignore Shift and give nothing with Ctrl or Alt. Num Lock isn't consulted, as
    // the virtual key already says which meaning applies.
    if (!ctrl && !alt) c = p->ch;
  } else if (const Key* k = FindByVk(vk)) {
    if (ctrl) {
      c = shift ? k->ctrlShift : k->ctrl;
    } else {
      // The low bit of the state byte is the toggle, apart from the high bit that says the key is
      // held.
      const bool capsLock = state[VK_CAPITAL] & 1;
      // Shift and Caps Lock cancel out on letters: both together give 'a', either alone 'A'. On
      // the 1 key Caps Lock has no effect, so '!' still needs Shift.
      c = (shift != (capsLock && IsLetter(*k))) ? k->shifted : k->plain;
    }
  }
  // Tests for kNone, not for zero: Ctrl+Shift+2 stores 0 and returns 1.
  if (c == kNone) return 0;
  *out = static_cast<BYTE>(c);
  return 1;
}
