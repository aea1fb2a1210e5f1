// System metrics and parameters: the classic Windows values at 96 dots per inch, on a
// Japanese system, with one monitor whose whole screen is the work area.
#include "user/Metrics.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "backend/Backend.h"
#include "base/wintypes.h"

#include "user/winuser.h"

namespace {

// Answers the questions programs ask about sizes, fonts and settings. Most answers come from the
// constants here, and those about the screen are worked out from the backend's current size at
// each call. What can change is held apart: single values in atomics, and the five non-client
// fonts behind one mutex. ApplyDesktopFont and SystemParametersInfoA write those fonts, and a set
// action reports through the registered notifier when the caller asks for it.
constexpr int kBorder = 1;
constexpr int kEdge = 2;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kScrollBar = 16;
constexpr int kCaptionButton = 18;  // width and height; the caption adds a border line
constexpr int kSmallCaptionWidth = 12;
constexpr int kSmallCaptionHeight = 15;
constexpr int kMenuButton = 18;
constexpr int kMenuBar = 18;
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;

constexpr UINT kDefaultDoubleClickMs = 500;
constexpr UINT kMaxDoubleClickMs = 5000;

constexpr BYTE kShiftJisCharset = 128;
constexpr LONG kNormalWeight = 400;
constexpr LONG kBoldWeight = 700;
// Nine points at 96 dots per inch: 9 * 96 / 72 = 12. Negative, because LOGFONT then takes the
// height of the characters without the internal leading.
constexpr LONG kNinePointHeight = -12;
// The screen's pixels a logical inch, as LOGPIXELSY answers.
constexpr int kScreenDpi = 96;

std::atomic<BOOL> g_dragFullWindows{TRUE};
std::atomic<UINT> g_doubleClickMs{kDefaultDoubleClickMs};
std::atomic<int> g_beeps{0};
// Null until SetSettingChangeNotifier is called; changes then go unreported.
std::atomic<void (*)(UINT)> g_settingChange{nullptr};

LOGFONTA UiFont(LONG weight) {
  LOGFONTA lf{};
  lf.lfHeight = kNinePointHeight;
  lf.lfWeight = weight;
  lf.lfCharSet = kShiftJisCharset;
  // strcpy checks no length: the name and its terminator must fit the 32 bytes of lfFaceName.
  std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
  return lf;
}

// The fonts of the non-client metrics: the only part of them that can be changed.
struct NonClientFonts {
  // Guards all five fonts together, so a reader never gets a mix of an old set and a new one.
  std::mutex mutex;
  LOGFONTA caption = UiFont(kBoldWeight);
  LOGFONTA smallCaption = UiFont(kNormalWeight);
  LOGFONTA menu = UiFont(kNormalWeight);
  LOGFONTA status = UiFont(kNormalWeight);
  LOGFONTA message = UiFont(kNormalWeight);
};

NonClientFonts& Fonts() {
  // Made on first use and never deleted, so it can still be used while the program's static
  // objects are being destroyed.
  static NonClientFonts* fonts = new NonClientFonts;
  return *fonts;
}

SIZE Screen() { return backend::Current().ScreenSize(); }

// Writes exactly sizeof(T) bytes, so T has to be the type the caller's buffer holds for that
// action. Where the plain value would deduce another type, the calls below name T.
template <typename T>
BOOL Answer(PVOID out, T value) {
  if (!out) return FALSE;
  *static_cast<T*>(out) = value;
  return TRUE;
}

void SettingChanged(UINT action, UINT winIni) {
  if (!(winIni & SPIF_SENDCHANGE)) return;
  // Loaded once into a local, so a notifier set to null by another thread cannot slip in between
  // the test and the call.
  if (void (*notify)(UINT) = g_settingChange.load()) notify(action);
}

}  // namespace

namespace user {

int BeepCount() { return g_beeps.load(); }

void SetSettingChangeNotifier(void (*notify)(UINT action)) { g_settingChange.store(notify); }

}  // namespace user

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return Screen().cx;
    case SM_CYSCREEN:
      return Screen().cy;
    // The caption takes 18 + 1 lines, so a screen 768 high leaves 749.
    case SM_CYFULLSCREEN:
      // The client area of a maximized window without a menu.
      return Screen().cy - (kCaptionButton + kBorder);
    // A maximized window's sizing frame lies outside the screen on both sides: a width of 1024
    // gives 1024 + 2 * 4 = 1032, and the largest tracking width below is 1024 + 2 * (4 + 2) =
    // 1036.
    case SM_CXMAXIMIZED:
      return Screen().cx + 2 * kSizingFrame;
    case SM_CYMAXIMIZED:
      return Screen().cy + 2 * kSizingFrame;
    // A window may be dragged an edge wider on each side than it maximizes to.
    case SM_CXMAXTRACK:
      return Screen().cx + 2 * (kSizingFrame + kEdge);
    case SM_CYMAXTRACK:
      return Screen().cy + 2 * (kSizingFrame + kEdge);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
      return kScrollBar;
    case SM_CYCAPTION:
      // 19 in all: the 18 of the buttons and the border line.
      return kCaptionButton + kBorder;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kCaptionButton;
    case SM_CYSMCAPTION:
      return kSmallCaptionHeight + kBorder;
    case SM_CXSMSIZE:
      return kSmallCaptionWidth;
    case SM_CYSMSIZE:
      return kSmallCaptionHeight;
    case SM_CYMENU:
      return kMenuBar + kBorder;
    case SM_CXMENUSIZE:
      return kMenuButton;
    case SM_CYMENUSIZE:
      return kMenuBar;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdge;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
      return kSizingFrame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_ARRANGE:
      // A window manager keeps minimized windows; without one they stay on the desktop.
      return backend::Current().WindowManagerRunning() ? ARW_HIDE : ARW_BOTTOMLEFT | ARW_RIGHT;
    case SM_CXMINIMIZED:
    case SM_CXMINSPACING:
      return kMinimizedWidth;
    case SM_CYMINIMIZED:
    case SM_CYMINSPACING:
      return kMinimizedHeight;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_DBCSENABLED:
    case SM_CMONITORS:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 3;
    default:
      // Among others: buttons not swapped, no kanji window, not a debugging system.
      return 0;
  }
}

namespace user {

// Takes only the size from a description such as "Sans 10"; the face and weight of the fonts stay.
// Returns false and changes nothing when the last word is not a number from 1 to 500.
bool ApplyDesktopFont(const std::string& description) {
  // The size is the description's last word, in points.
  size_t end = description.find_last_not_of(' ');
  if (end == std::string::npos) return false;
  // Searching back from the last character that is not a space skips trailing blanks. With no
  // space before it, the whole description is the word.
  size_t start = description.find_last_of(' ', end);
  start = start == std::string::npos ? 0 : start + 1;
  std::string word = description.substr(start, end + 1 - start);
  char* rest = nullptr;
  double points = std::strtod(word.c_str(), &rest);
  // The whole word must be a number, so "10px" fails on what is left over. The range test is
  // written as a negation so that NaN, for which every comparison is false, is refused too.
  if (rest == word.c_str() || *rest != '\0' || !(points >= 1 && points <= 500)) return false;
  // Rounded to the nearest pixel before the sign is turned: 10 points give 13.33 + 0.5, cut to 13,
  // so the height is -13; 9 points give -12, the default.
  const LONG height = -static_cast<LONG>(points * kScreenDpi / 72 + 0.5);
  {
    NonClientFonts& f = Fonts();
    std::lock_guard<std::mutex> lock(f.mutex);
    for (LOGFONTA* lf : {&f.caption, &f.smallCaption, &f.menu, &f.status, &f.message}) lf->lfHeight = height;
  }
  return true;
}

}  // namespace user

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni) {
  switch (action) {
    case SPI_GETNONCLIENTMETRICS: {
      auto* ncm = static_cast<NONCLIENTMETRICSA*>(value);
      // The caller must fill in cbSize beforehand, and only the exact size of the structure as
      // declared here is accepted. On failure the buffer is left untouched.
      if (!ncm || ncm->cbSize != sizeof(NONCLIENTMETRICSA)) return FALSE;
      ncm->iBorderWidth = kBorder;
      ncm->iScrollWidth = kScrollBar;
      ncm->iScrollHeight = kScrollBar;
      ncm->iCaptionWidth = kCaptionButton;
      ncm->iCaptionHeight = kCaptionButton;
      ncm->iSmCaptionWidth = kSmallCaptionWidth;
      ncm->iSmCaptionHeight = kSmallCaptionHeight;
      ncm->iMenuWidth = kMenuButton;
      ncm->iMenuHeight = kMenuBar;
      NonClientFonts& f = Fonts();
      std::lock_guard<std::mutex> lock(f.mutex);
      ncm->lfCaptionFont = f.caption;
      ncm->lfSmCaptionFont = f.smallCaption;
      ncm->lfMenuFont = f.menu;
      ncm->lfStatusFont = f.status;
      ncm->lfMessageFont = f.message;
      return TRUE;
    }
    case SPI_SETNONCLIENTMETRICS: {
      // The sizes are those of the frames and bars drawn here; only the fonts change.
      auto* ncm = static_cast<const NONCLIENTMETRICSA*>(value);
      if (!ncm || ncm->cbSize != sizeof(NONCLIENTMETRICSA)) return FALSE;
      {
        NonClientFonts& f = Fonts();
        std::lock_guard<std::mutex> lock(f.mutex);
        f.caption = ncm->lfCaptionFont;
        f.smallCaption = ncm->lfSmCaptionFont;
        f.menu = ncm->lfMenuFont;
        f.status = ncm->lfStatusFont;
        f.message = ncm->lfMessageFont;
      }
      // Called after the block above has released the fonts' mutex. A notifier that asks for the
      // metrics again takes the same mutex, which is not recursive, and would hang if it were
      // still held.
      SettingChanged(action, winIni);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      return Answer(value, UiFont(kNormalWeight));
    case SPI_GETWORKAREA: {
      SIZE screen = Screen();
      return Answer(value, RECT{0, 0, screen.cx, screen.cy});
    }
    case SPI_GETDRAGFULLWINDOWS:
      return Answer(value, g_dragFullWindows.load());
    case SPI_SETDRAGFULLWINDOWS:
      // Any nonzero param is stored as TRUE, so a later query returns exactly TRUE or FALSE.
      g_dragFullWindows.store(param ? TRUE : FALSE);
      SettingChanged(action, winIni);
      return TRUE;
    case SPI_GETKEYBOARDCUES:
    case SPI_GETBEEP:
      return Answer<BOOL>(value, TRUE);
    case SPI_GETFLATMENU:
      return Answer<BOOL>(value, FALSE);
    case SPI_GETMENUSHOWDELAY:
      return Answer<DWORD>(value, 400);
    case SPI_GETMOUSEHOVERTIME:
      return Answer<UINT>(value, 400);
    case SPI_GETBORDER:
      return Answer<int>(value, kBorder);
    case SPI_GETKEYBOARDSPEED:
      return Answer<DWORD>(value, 31);
    default:
      return FALSE;
  }
}

UINT GetDoubleClickTime() { return g_doubleClickMs.load(); }

BOOL SetDoubleClickTime(UINT ms) {
  // Zero restores the default of 500 ms, and anything above the limit is cut to it, so 9000
  // becomes 5000. The call succeeds either way.
  if (ms == 0) ms = kDefaultDoubleClickMs;
  if (ms > kMaxDoubleClickMs) ms = kMaxDoubleClickMs;
  g_doubleClickMs.store(ms);
  return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }

BOOL MessageBeep(UINT) {
  // Counted so that BeepCount can tell how many beeps were asked for; Beep adds to the same count.
  g_beeps.fetch_add(1);
  return TRUE;
}

BOOL Beep(DWORD frequency, DWORD) {
  // Frequencies outside 37 to 32767 hertz are refused and not counted.
  if (frequency < 37 || frequency > 32767) return FALSE;
  g_beeps.fetch_add(1);
  return TRUE;
}
