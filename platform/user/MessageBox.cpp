// Message boxes: a modal dialog laid out for its text, icon and buttons, in Japanese.
#include <algorithm>
#include <string>
#include <vector>

#include "base/winbase.h"
#include "user/DialogInternal.h"

namespace user {
namespace {

// Builds a modal dialog from an empty template and returns the id of the button that ends it.
// MessageBoxExA turns the type flags into a MessageBoxLayout on its own stack and passes the
// address through dialog creation. MessageBoxProc keeps that address in DWLP_USER on WM_INITDIALOG
// and has Layout measure the text, create the controls and place the window. Later WM_COMMAND
// messages are checked against the same layout to choose the answer. The layout and its font must
// therefore outlive the dialog, and the font is deleted only after the modal loop returns.
const int kTextId = 0xFFFF;
const int kIconId = 20;

struct ButtonSpec {
  int id;
  const char* label;
};

// What one message box shows and answers, for its dialog procedure.
struct MessageBoxLayout {
  std::string text;
  UINT type = 0;
  // Null means no icon, and Layout then gives its width, height and gap as zero.
  HICON icon = nullptr;
  std::vector<ButtonSpec> buttons;
  // An index into buttons, not a control id; MessageBoxExA keeps it in range.
  size_t defaultButton = 0;
  int escapeAnswer = 0;  // what Esc and the close box give, 0 when they do nothing
  // Created and deleted by MessageBoxExA; the controls merely use the handle.
  HFONT font = nullptr;
};

const char* const kOk = "OK";
const char* const kCancel = "キャンセル";
const char* const kYes = "はい(&Y)";
const char* const kNo = "いいえ(&N)";
const char* const kAbort = "中止(&A)";
const char* const kRetry = "再試行(&R)";
const char* const kIgnore = "無視(&I)";
const char* const kTryAgain = "再実行(&T)";
const char* const kContinue = "続行(&C)";
const char* const kDefaultCaption = "エラー";

// Fills the buttons from left to right, together with the Esc answer. An unlisted type returns
// false, which the caller reports as an invalid parameter. Abort/retry/ignore and yes/no leave
// escapeAnswer at 0, so those boxes can be left only through a button.
bool ButtonsFor(UINT type, MessageBoxLayout& layout) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      layout.buttons = {{IDOK, kOk}};
      // There is no cancel button here, so an IDCANCEL from Esc or the close box is answered as
      // IDOK.
      layout.escapeAnswer = IDOK;
      return true;
    case MB_OKCANCEL:
      layout.buttons = {{IDOK, kOk}, {IDCANCEL, kCancel}};
      layout.escapeAnswer = IDCANCEL;
      return true;
    case MB_ABORTRETRYIGNORE:
      layout.buttons = {{IDABORT, kAbort}, {IDRETRY, kRetry}, {IDIGNORE, kIgnore}};
      return true;
    case MB_YESNOCANCEL:
      layout.buttons = {{IDYES, kYes}, {IDNO, kNo}, {IDCANCEL, kCancel}};
      layout.escapeAnswer = IDCANCEL;
      return true;
    case MB_YESNO:
      layout.buttons = {{IDYES, kYes}, {IDNO, kNo}};
      return true;
    case MB_RETRYCANCEL:
      layout.buttons = {{IDRETRY, kRetry}, {IDCANCEL, kCancel}};
      layout.escapeAnswer = IDCANCEL;
      return true;
    case MB_CANCELTRYCONTINUE:
      layout.buttons = {{IDCANCEL, kCancel}, {IDTRYAGAIN, kTryAgain}, {IDCONTINUE, kContinue}};
      layout.escapeAnswer = IDCANCEL;
      return true;
  }
  return false;
}

// Gives the identifier of a predefined icon, or null when the type asks for none.
LPCSTR IconFor(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return nullptr;
}

// For a child window the menu argument carries the control id, hence the cast of id to HMENU.
// Returns null when creation fails.
HWND Child(HWND dialog, LPCSTR cls, LPCSTR text, DWORD style, const RECT& r, int id, HFONT font) {
  HWND c = CreateWindowExA(WS_EX_NOPARENTNOTIFY, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                           r.right - r.left, r.bottom - r.top, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  if (c) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return c;
}

// Lays the box out in dialog units of its font: text beside the icon, the buttons in a
// centred row below, the whole centred over the owner.
void Layout(HWND dialog, MessageBoxLayout& layout) {
  // A dialog unit is a quarter of the base width and an eighth of the base height. With base units
  // of 6 by 12, dx(50) is 50 * 6 / 4 = 75 pixels and dy(14) is 14 * 12 / 8 = 21.
  SIZE u = BaseUnitsOf(layout.font);
  auto dx = [&](int units) { return MulDiv(units, u.cx, 4); };
  auto dy = [&](int units) { return MulDiv(units, u.cy, 8); };
  int margin = dx(7), marginY = dy(7), gap = dx(4);
  int buttonW = dx(50), buttonH = dy(14);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int iconW = layout.icon ? GetSystemMetrics(SM_CXICON) : 0;
  int iconH = layout.icon ? GetSystemMetrics(SM_CYICON) : 0;
  int iconGap = layout.icon ? dx(7) : 0;

  // This memory DC serves for measuring only. The old font goes back in before the DC is deleted,
  // so the message font is not left selected when it is destroyed later.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, layout.font);
  UINT format = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;
  // Text wraps at five eighths of the screen less margins and icon. On a 640 pixel screen with 11
  // pixel margins and no icon that is 400 - 22 = 378. The lower bound of 60 units keeps the width
  // usable on a very small screen.
  int maxText = std::max(dx(60), screenW * 5 / 8 - 2 * margin - iconW - iconGap);
  RECT text{0, 0, maxText, 0};
  // DT_CALCRECT draws nothing; it shrinks the rectangle to the widest line and extends it to the
  // wrapped height. DT_NOPREFIX matches SS_NOPREFIX on the control below, so an ampersand in the
  // text is measured and shown as itself.
  DrawTextA(dc, layout.text.c_str(), static_cast<int>(layout.text.size()), &text, format | DT_CALCRECT);
  for (const ButtonSpec& b : layout.buttons) {
    SIZE s{};
    GetTextExtentPoint32A(dc, b.label, lstrlenA(b.label), &s);
    // The buttons share one width: the longest label plus 8 units, but at least 50 units.
    buttonW = std::max<int>(buttonW, s.cx + dx(8));
  }
  SelectObject(dc, old);
  DeleteDC(dc);

  int textW = text.right - text.left, textH = text.bottom - text.top;
  int count = static_cast<int>(layout.buttons.size());
  // Three buttons of 75 with gaps of 6 take 3 * 75 + 2 * 6 = 237. ButtonsFor supplies at least one
  // button, so count - 1 is not negative.
  int rowW = count * buttonW + (count - 1) * gap;
  int blockH = std::max(textH, iconH);
  int clientW = std::max(iconW + iconGap + textW, rowW) + 2 * margin;
  int clientH = marginY + blockH + marginY + buttonH + marginY;

  if (layout.icon) {
    // The icon and the text are each centred in the taller of the two. With a 32 pixel icon and 12
    // pixels of text, the text starts 10 below the icon's top.
    RECT r{margin, marginY + (blockH - iconH) / 2, margin + iconW, marginY + (blockH - iconH) / 2 + iconH};
    if (HWND icon = Child(dialog, "STATIC", "", SS_ICON, r, kIconId, layout.font))
      SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(layout.icon), 0);
  }
  int textLeft = margin + iconW + iconGap;
  RECT tr{textLeft, marginY + (blockH - textH) / 2, textLeft + textW, marginY + (blockH - textH) / 2 + textH};
  Child(dialog, "STATIC", layout.text.c_str(), ((layout.type & MB_RIGHT) ? SS_RIGHT : SS_LEFT) | SS_NOPREFIX, tr,
        kTextId, layout.font);
  int x = (clientW - rowW) / 2, y = marginY + blockH + marginY;
  HWND focus = nullptr;
  for (int i = 0; i < count; ++i) {
    const ButtonSpec& b = layout.buttons[i];
    bool isDefault = static_cast<size_t>(i) == layout.defaultButton;
    RECT r{x, y, x + buttonW, y + buttonH};
    // WS_GROUP on the first button alone makes the row one group, within which the arrow keys
    // move.
    DWORD style = WS_TABSTOP | (i == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND button = Child(dialog, "BUTTON", b.label, style, r, b.id, layout.font);
    if (isDefault) focus = button;
    x += buttonW + gap;
  }

  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  // The frame's left and top come out negative, so the window size is taken from the differences.
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  RECT over{0, 0, screenW, screenH};
  HWND owner = GetWindow(dialog, GW_OWNER);
  // A hidden or minimized owner has no useful place on screen, so the box is then centred on the
  // screen.
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &over);
  // Keeps the box on screen: an owner spanning 0 to 200 and a box 300 wide give -50, which becomes
  // 0. The inner max keeps the upper bound from dropping below the lower one, which std::clamp
  // requires; a box wider than the screen starts at 0.
  int left = std::clamp<int>((over.left + over.right - w) / 2, 0, std::max(0, screenW - w));
  int top = std::clamp<int>((over.top + over.bottom - h) / 2, 0, std::max(0, screenH - h));
  SetWindowPos(dialog, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);

  if (layout.buttons.size() > layout.defaultButton)
    SendMessageA(dialog, DM_SETDEFID, layout.buttons[layout.defaultButton].id, 0);
  // TRUE says that wParam is the handle of the control to focus, not a direction.
  if (focus) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG has stored the pointer, so WM_COMMAND tests
  // it.
  auto* layout = reinterpret_cast<MessageBoxLayout*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      Layout(dialog, *reinterpret_cast<MessageBoxLayout*>(lParam));
      // FALSE keeps the dialog manager from moving the focus that Layout has just set.
      return FALSE;
    case WM_COMMAND: {
      if (!layout || HIWORD(wParam) != BN_CLICKED) return FALSE;
      int id = LOWORD(wParam);
      bool isButton = std::any_of(layout->buttons.begin(), layout->buttons.end(),
                                  [id](const ButtonSpec& b) { return b.id == id; });
      // A button's id is itself the answer. An IDCANCEL with no such button comes from Esc or the
      // close box and gives escapeAnswer, or is swallowed when that is 0.
      if (isButton) EndDialog(dialog, id);
      else if (id == IDCANCEL && layout->escapeAnswer) EndDialog(dialog, layout->escapeAnswer);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace
}  // namespace user

using namespace user;

// Returns the id of the chosen button, or 0 when the owner is not a window, the type is unknown or
// the dialog cannot be created.
int MessageBoxExA(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  MessageBoxLayout layout;
  if (!ButtonsFor(type, layout)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  layout.text = text ? text : "";
  layout.type = type;
  // The default button bits shift down to an index: MB_DEFBUTTON2 is 0x100 and gives 1. An index
  // past the last button, such as the third of two, falls back to the first.
  size_t def = (type & MB_DEFMASK) >> 8;
  layout.defaultButton = def < layout.buttons.size() ? def : 0;
  if (LPCSTR icon = IconFor(type)) layout.icon = LoadIconA(nullptr, icon);
  NONCLIENTMETRICSA ncm{};
  // SystemParametersInfoA refuses the structure unless its size is filled in first.
  ncm.cbSize = sizeof(ncm);
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
  layout.font = CreateFontIndirectA(&ncm.lfMessageFont);

  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) t.exStyle |= WS_EX_TOPMOST;
  t.title = caption ? caption : kDefaultCaption;
  // An owner that is a child control is replaced by its top-level window, both for creation and
  // for the modal loop.
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  HWND dialog = CreateDialogFromTemplate(nullptr, t, top, MessageBoxProc, reinterpret_cast<LPARAM>(&layout), true);
  if (!dialog) {
    DeleteObject(layout.font);
    return 0;
  }
  MessageBeep(type & MB_ICONMASK);
  // Shown active, which is also the foreground: MB_SETFOREGROUND needs nothing more.
  INT_PTR result = RunModalDialog(dialog, top, MSGF_MESSAGEBOX, "the message box loop");
  DeleteObject(layout.font);
  return static_cast<int>(result);
}

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  return MessageBoxExA(owner, text, caption, type, 0);
}
