// Keyboard input on X11: keycodes to the virtual keys and set-1 scan codes of a US
// keyboard, auto-repeat, and typed text through the input method.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <bitset>
#include <string>
#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Errors.h"

namespace backend {

class X11Keyboard {
 public:
  X11Keyboard(Display* dpy, const X11ErrorLog& errors);
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  // Opening the input method reads the locale's compose table or asks the input
  // method's server, which a start should not wait for: it is done once, when the
  // backend first has the time or the first key comes.
  void OpenInputMethod();
  bool InputMethodTried() const { return imTried_; }
  // An input context for a window, or null when there is no input method (yet). The
  // events the input method needs are added to `eventMask`.
  XIC CreateContext(Window window, long* eventMask);
  void DestroyContext(XIC ic);
  void FocusContext(XIC ic, bool focused);

  // A key press or release as the seam takes it (seam/KeyEvents.h): the characters a
  // press types ride on its KeyDown; a press no virtual key names gives them as Text.
  // Events carry no window, position or time: the caller adds them.
  void Translate(XKeyEvent& key, XIC ic, std::vector<Event>& out);
  // Without detectable auto-repeat the server sends release+press pairs; this tells
  // whether a release is the first half of one (the press then counts as a repeat).
  bool IsRepeatRelease(const XKeyEvent& release);
  void MappingChanged(XMappingEvent& ev);
  // Keys that were down when the focus left are up as far as we know.
  void ForgetPressed() { down_.reset(); }

  // Pure mappings, shared with tests.
  static UINT VirtualKeyFromKeysym(KeySym sym);
  static UINT VirtualKeyFromScan(UINT scan, bool extended);
  static UINT ScanFromKeycode(unsigned keycode, bool* extended);

 private:
  UINT VirtualKey(const XKeyEvent& key);
  std::string TypedText(XKeyEvent& key, XIC ic);
  static std::string TextOfKeysym(KeySym sym);
  void ReadKeysyms();

  Display* dpy_;
  const X11ErrorLog& errors_;
  XIM im_ = nullptr;
  bool imTried_ = false;
  XIMStyle style_ = 0;
  bool detectableRepeat_ = false;
  KeySym level0_[256] = {};
  std::bitset<256> down_;
};

}  // namespace backend
