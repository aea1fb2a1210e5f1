/*
 * Turns X key events into strokes with a Win32 virtual key, a set-1 scan code and typed text,
 * which Translate hands to AppendKeyEvents. The virtual key comes from the keysym where that names
 * one, otherwise from the physical key's place on a US keyboard. Text comes from the window's
 * input context, or from the keysym alone when there is none. level0_ caches the unshifted keysyms
 * and is reread when the mapping changes; down_ remembers the held keys, so that repeats can be
 * told. OpenInputMethod must have succeeded before CreateContext gives a context.
 */
#include "backend/x11/X11Keyboard.h"

#include <iterator>

#include "seam/KeyEvents.h"
#include "seam/VirtualKeys.h"

namespace backend {
namespace {

constexpr UINT kVkF13 = 0x7C;

// Kernel key codes of keys whose set-1 code differs from the kernel code or carries
// the extended prefix (E0).
struct ScanEntry {
  unsigned kernel;
  UINT scan;
  bool extended;
};
// ScanFromKeycode searches this table before its general rule, which matters for codes up to 88:
// Num Lock, kernel 69, would otherwise pass as plain 0x45, the code Pause has here.
constexpr ScanEntry kScanExceptions[] = {
    {69, 0x45, true},    // Num Lock
    {85, 0x29, false},   // Zenkaku/Hankaku
    {89, 0x73, false},   // Ro
    {92, 0x79, false},   // Henkan
    {93, 0x70, false},   // Katakana/Hiragana
    {94, 0x7B, false},   // Muhenkan
    {96, 0x1C, true},    // keypad Enter
    {97, 0x1D, true},    // right Ctrl
    {98, 0x35, true},    // keypad /
    {99, 0x37, true},    // Print Screen
    {100, 0x38, true},   // right Alt
    {102, 0x47, true},   // Home
    {103, 0x48, true},   // Up
    {104, 0x49, true},   // Page Up
    {105, 0x4B, true},   // Left
    {106, 0x4D, true},   // Right
    {107, 0x4F, true},   // End
    {108, 0x50, true},   // Down
    {109, 0x51, true},   // Page Down
    {110, 0x52, true},   // Insert
    {111, 0x53, true},   // Delete
    {119, 0x45, false},  // Pause
    {124, 0x7D, false},  // Yen
    {125, 0x5B, true},   // left Windows
    {126, 0x5C, true},   // right Windows
    {127, 0x5D, true},   // Menu
};
// Indexed by kernel code less 183. A table is needed because the run breaks at its end: F23 is
// 0x6E, but F24 is 0x76.
constexpr UINT kF13toF24Scan[] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                                  0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

// The main block of a US keyboard by set-1 code, for layouts whose keysyms name no
// Latin key: the physical key decides.
constexpr UINT kUsMainBlock[] = {
    0,   0,   '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS,
    0,   0,   'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6,
    0,   0,   'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3,
    0,   VK_OEM_5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2};

// The lead byte carries the top bits and each later byte six more: U+00E9 becomes C3 A9, and
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

X11Keyboard::X11Keyboard(Display* dpy, const X11ErrorLog& errors)
    : dpy_(dpy), errors_(errors) {
  // With detectable repeat a held key sends presses without releases between them; where it is not
  // supported, IsRepeatRelease has to find the false releases.
  Bool supported = False;
  detectableRepeat_ = XkbSetDetectableAutoRepeat(dpy_, True, &supported) && supported;
  ReadKeysyms();
}

void X11Keyboard::OpenInputMethod() {
  // Only one attempt is made, even when it fails.
  if (imTried_) return;
  imTried_ = true;
  XSetLocaleModifiers("");
  im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
  if (!im_) {
    XSetLocaleModifiers("@im=none");
    im_ = XOpenIM(dpy_, nullptr, nullptr, nullptr);
  }
  if (!im_) return;
  XIMStyles* styles = nullptr;
  // XGetIMValues returns null on success, otherwise the name of the argument that failed.
  if (XGetIMValues(im_, XNQueryInputStyle, &styles, nullptr) == nullptr && styles) {
    const XIMStyle wanted[] = {XIMPreeditNothing | XIMStatusNothing,
                               XIMPreeditNone | XIMStatusNone};
    // The order of `wanted` decides, not the order in which the input method lists its styles;
    // once style_ is set the inner loop no longer runs.
    for (XIMStyle w : wanted) {
      for (int i = 0; i < styles->count_styles && !style_; ++i)
        if (styles->supported_styles[i] == w) style_ = w;
    }
    XFree(styles);
  }
  // Without a common style no context could be created, so the input method is dropped, and
  // CreateContext then returns null and typing goes by keysyms.
  if (!style_) {
    XCloseIM(im_);
    im_ = nullptr;
  }
}

X11Keyboard::~X11Keyboard() {
  if (im_ && !errors_.lost) XCloseIM(im_);
}

// Adds the events the input method needs to *eventMask and keeps the bits already there; the
// caller has to select the result on the window, or the input method misses events it filters.
// Null means no context, which FocusContext, DestroyContext and TypedText accept.
XIC X11Keyboard::CreateContext(Window window, long* eventMask) {
  if (!im_) return nullptr;
  XIC ic = XCreateIC(im_, XNInputStyle, style_, XNClientWindow, window, XNFocusWindow, window,
                     nullptr);
  if (!ic) return nullptr;
  long filter = 0;
  if (XGetICValues(ic, XNFilterEvents, &filter, nullptr) == nullptr) *eventMask |= filter;
  return ic;
}

void X11Keyboard::DestroyContext(XIC ic) {
  if (ic && !errors_.lost) XDestroyIC(ic);
}

void X11Keyboard::FocusContext(XIC ic, bool focused) {
  if (!ic) return;
  if (focused)
    XSetICFocus(ic);
  else
    XUnsetICFocus(ic);
}

void X11Keyboard::ReadKeysyms() {
  // X key codes run from 8 to 255. Group 0, level 0 is the first layout without Shift.
  for (unsigned kc = 8; kc < 256; ++kc) level0_[kc] = XkbKeycodeToKeysym(dpy_, kc, 0, 0);
}

void X11Keyboard::MappingChanged(XMappingEvent& ev) {
  if (ev.request == MappingPointer) return;
  // Xlib's own copy of the mapping must be refreshed first, or ReadKeysyms would read the old
  // keysyms again.
  XRefreshKeyboardMapping(&ev);
  ReadKeysyms();
}

// Returns 0 for a keysym that names no key, which VirtualKey takes as the sign to look elsewhere.
// Both symbols of a US key give the same code, as XK_semicolon and XK_colon do, and left and right
// Shift, Ctrl and Alt are merged, while the two Super keys stay apart. XK_F14 is one past XK_F13,
// so it gives 0x7D.
UINT X11Keyboard::VirtualKeyFromKeysym(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<UINT>(sym - XK_a);
  if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<UINT>(sym - XK_A);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<UINT>(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F12) return VK_F1 + static_cast<UINT>(sym - XK_F1);
  if (sym >= XK_F13 && sym <= XK_F24) return kVkF13 + static_cast<UINT>(sym - XK_F13);
  if (sym >= XK_KP_0 && sym <= XK_KP_9) return VK_NUMPAD0 + static_cast<UINT>(sym - XK_KP_0);
  switch (sym) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Clear:
    case XK_KP_Begin: return VK_CLEAR;
    case XK_Return:
    case XK_KP_Enter: return VK_RETURN;
    case XK_Pause:
    case XK_Break: return VK_PAUSE;
    case XK_Scroll_Lock: return VK_SCROLL;
    case XK_Sys_Req:
    case XK_Print: return VK_SNAPSHOT;
    case XK_Escape: return VK_ESCAPE;
    case XK_Delete:
    case XK_KP_Delete: return VK_DELETE;
    case XK_Insert:
    case XK_KP_Insert: return VK_INSERT;
    case XK_Home:
    case XK_KP_Home: return VK_HOME;
    case XK_End:
    case XK_KP_End: return VK_END;
    case XK_Prior:
    case XK_KP_Prior: return VK_PRIOR;
    case XK_Next:
    case XK_KP_Next: return VK_NEXT;
    case XK_Left:
    case XK_KP_Left: return VK_LEFT;
    case XK_Up:
    case XK_KP_Up: return VK_UP;
    case XK_Right:
    case XK_KP_Right: return VK_RIGHT;
    case XK_Down:
    case XK_KP_Down: return VK_DOWN;
    case XK_Select: return VK_SELECT;
    case XK_Execute: return VK_EXECUTE;
    case XK_Help: return VK_HELP;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Shift_L:
    case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L:
    case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return VK_MENU;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_space:
    case XK_KP_Space: return VK_SPACE;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Separator: return VK_SEPARATOR;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: return VK_DECIMAL;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_semicolon:
    case XK_colon: return VK_OEM_1;
    case XK_equal:
    case XK_plus: return VK_OEM_PLUS;
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus:
    case XK_underscore: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash:
    case XK_question: return VK_OEM_2;
    case XK_grave:
    case XK_asciitilde: return VK_OEM_3;
    case XK_bracketleft:
    case XK_braceleft: return VK_OEM_4;
    case XK_backslash:
    case XK_bar: return VK_OEM_5;
    case XK_bracketright:
    case XK_braceright: return VK_OEM_6;
    case XK_apostrophe:
    case XK_quotedbl: return VK_OEM_7;
    case XK_less:
    case XK_greater: return VK_OEM_102;
    case XK_Henkan_Mode: return VK_CONVERT;
    case XK_Muhenkan: return VK_NONCONVERT;
    case XK_Hiragana_Katakana:
    case XK_Katakana:
    case XK_Hiragana: return VK_KANA;
    case XK_Zenkaku_Hankaku:
    case XK_Kanji: return VK_KANJI;
    default: return 0;
  }
}

UINT X11Keyboard::VirtualKeyFromScan(UINT scan, bool extended) {
  // Extended codes reuse the numbers of the main block: keypad / is 0x35 with the prefix, and
  // would be read here as the main / key.
  if (extended) return 0;
  // The table ends at 0x35, so this key is answered apart.
  if (scan == 0x56) return VK_OEM_102;
  return scan < std::size(kUsMainBlock) ? kUsMainBlock[scan] : 0;
}

UINT X11Keyboard::ScanFromKeycode(unsigned keycode, bool* extended) {
  *extended = false;
  // X key codes are kernel codes plus 8, so nothing below 8 is a physical key; this includes the 0
  // of a composition.
  if (keycode < 8) return 0;
  unsigned kernel = keycode - 8;
  for (const ScanEntry& e : kScanExceptions) {
    if (e.kernel == kernel) {
      *extended = e.extended;
      return e.scan;
    }
  }
  if (kernel >= 183 && kernel <= 194) return kF13toF24Scan[kernel - 183];
  // Up to 88 the two numberings agree outside the exceptions: key code 38 is kernel 30, scan 0x1E,
  // the A key.
  return kernel <= 88 ? kernel : 0;
}

// Tries the keysym first and the physical key last. On a French layout the first digit key has
// XK_ampersand, which names no virtual key, so its scan code 0x02 gives '1'.
UINT X11Keyboard::VirtualKey(const XKeyEvent& key) {
  unsigned kc = key.keycode & 0xFF;
  KeySym sym = level0_[kc];
  // The keypad's keys depend on Num Lock (and Shift), as they do on a PC.
  if (IsKeypadKey(sym)) {
    KeySym withState = NoSymbol;
    unsigned consumed = 0;
    // Level 0 of keypad 7 is usually XK_KP_Home; with Num Lock in the state the lookup gives
    // XK_KP_7, hence VK_NUMPAD7 instead of VK_HOME.
    if (XkbLookupKeySym(dpy_, kc, key.state, &consumed, &withState) && withState != NoSymbol)
      sym = withState;
  } else {
    int group = XkbGroupForCoreState(key.state);
    if (group != 0) {
      KeySym inGroup = XkbKeycodeToKeysym(dpy_, kc, group, 0);
      // The active layout counts only if its keysym names a key. With German as second layout the
      // US Y key becomes 'Z'; with Russian the Cyrillic letter names none, and the first layout's
      // letter stays.
      if (VirtualKeyFromKeysym(inGroup)) sym = inGroup;
    }
  }
  // Returning here keeps the scan fallback from naming such a key by its US position when it has
  // been mapped onto one of the main block.
  if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch) return 0;
  if (UINT vk = VirtualKeyFromKeysym(sym)) return vk;
  bool extended = false;
  UINT scan = ScanFromKeycode(kc, &extended);
  return VirtualKeyFromScan(scan, extended);
}

std::string X11Keyboard::TextOfKeysym(KeySym sym) {
  // Latin-1 keysyms are their code points; Unicode keysyms carry theirs.
  unsigned cp = 0;
  // The gap from 0x7F to 0x9F keeps control characters out. 0x010020AC gives U+20AC, and a key
  // such as XK_F1 gives an empty string.
  if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
    cp = static_cast<unsigned>(sym);
  else if ((sym & 0xFF000000) == 0x01000000)
    cp = static_cast<unsigned>(sym & 0xFFFFFF);
  std::string text;
  if (cp) AppendUtf8(text, cp);
  return text;
}

std::string X11Keyboard::TypedText(XKeyEvent& key, XIC ic) {
  char buf[64];
  KeySym sym = NoSymbol;
  std::string chars;
  if (ic) {
    Status status = 0;
    int n = Xutf8LookupString(ic, &key, buf, sizeof buf, &sym, &status);
    chars.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    if (status == XBufferOverflow) {
      chars.assign(static_cast<size_t>(n), '\0');
      n = Xutf8LookupString(ic, &key, chars.data(), n, &sym, &status);
      chars.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    // Only these two statuses say that the buffer holds text; with a keysym alone or nothing, its
    // contents mean nothing.
    if (status != XLookupChars && status != XLookupBoth) chars.clear();
  } else {
    // The keysym already reflects Shift and the layout. The text is built from it because
    // XLookupString writes Latin-1 into buf, while callers get UTF-8.
    XLookupString(&key, buf, sizeof buf, &sym, nullptr);
    chars = TextOfKeysym(sym);
  }
  // A key held with Ctrl types nothing: TranslateMessage makes the control character
  // of Ctrl+letter from the key, and Ctrl+digit types nothing at all, as on Win32.
  // An input method's composition (keycode 0) is text whatever the state.
  if (key.keycode != 0 && (key.state & ControlMask)) chars.clear();
  return chars;
}

// Without detectable repeat, a held key sends a release and a press with the same key code and
// time. The queue is checked first because XPeekEvent would block on an empty one; the press it
// finds stays queued to be handled in its turn.
bool X11Keyboard::IsRepeatRelease(const XKeyEvent& release) {
  if (detectableRepeat_ || XEventsQueued(dpy_, QueuedAfterReading) == 0) return false;
  XEvent next;
  XPeekEvent(dpy_, &next);
  return next.type == KeyPress && next.xkey.keycode == release.keycode &&
         next.xkey.time == release.time;
}

void X11Keyboard::Translate(XKeyEvent& key, XIC ic, std::vector<Event>& out) {
  KeyStroke stroke;
  stroke.press = key.type == KeyPress;
  unsigned kc = key.keycode & 0xFF;
  stroke.vk = VirtualKey(key);
  stroke.scan = ScanFromKeycode(kc, &stroke.extended);
  // Read before down_ is updated below: a press of a key already down is a repeat, and for a
  // release this tells whether its press was seen.
  stroke.repeat = down_[kc];
  if (stroke.press) {
    // Text is looked up for presses only, since Xutf8LookupString is not defined for releases.
    stroke.typed = TypedText(key, ic);
    down_.set(kc);
  } else {
    down_.reset(kc);
  }
  AppendKeyEvents(stroke, out);
}

}  // namespace backend
