// Keyboard navigation in dialogs: the tab order, groups, the default and cancel
// buttons, and access keys.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/DialogInternal.h"

namespace user {
namespace {

LONG_PTR StyleOf(HWND hwnd) { return GetWindowLongPtrA(hwnd, GWL_STYLE); }

// By the control's own styles: a dialog still hidden has its controls ready all the same.
bool Usable(HWND hwnd) {
  LONG_PTR style = StyleOf(hwnd);
  return IsWindow(hwnd) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's controls in tab order; a child that is itself a control parent gives
// its own controls in its place.
void Collect(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // A hidden or disabled control parent is listed itself and its children are left out; the
    // searches then pass over it, as they test entries with Usable.
    if ((GetWindowLongPtrA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && Usable(c))
      Collect(c, out);
    else
      out.push_back(c);
  }
}

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  Collect(dialog, out);
  return out;
}

// The position of `control` in the list, or of the listed window that contains it.
int IndexOf(const std::vector<HWND>& list, HWND control, HWND dialog) {
  // Climbs from the control through its parents, so that focus in an inner window, such as the
  // edit field of a combo box, gives the place of the listed control around it.
  for (HWND h = control; h && h != dialog; h = GetParent(h)) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == h) return static_cast<int>(i);
    if (!(StyleOf(h) & WS_CHILD)) break;
  }
  return -1;
}

// With a message the control can answer for that very key; with null it tells only its general
// kind.
UINT DlgCode(HWND hwnd, const MSG* msg) {
  return static_cast<UINT>(Send(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

unsigned char Upper(unsigned char c) { return static_cast<unsigned char>(std::toupper(c)); }

// The character after a single '&' in a control's text, 0 when there is none.
unsigned char AccessKey(const std::string& text) {
  const char* p = text.c_str();
  const char* end = p + text.size();
  // The first single '&' decides: "Save && E&xit" skips the pair and gives 'X'. A double-byte
  // character or the end of the text after the '&' gives 0, as a key is compared as one byte.
  while (p < end) {
    if (*p == '&') {
      if (p + 1 < end && p[1] == '&') {
        p += 2;
        continue;
      }
      if (p + 1 < end && mbcs::CharLength(p + 1, end) == 1) return Upper(static_cast<unsigned char>(p[1]));
      return 0;
    }
    p += mbcs::CharLength(p, end);
  }
  return 0;
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  std::string s(n + 1, '\0');
  GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(std::strlen(s.c_str()));
  return s;
}

bool HasAccessKey(HWND control, UINT code, unsigned char key) {
  if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return false;
  // Under SS_NOPREFIX a static shows its '&' as it stands. The bit is tested for statics alone,
  // since the low style bits mean something else to a button.
  if ((code & DLGC_STATIC) && !(code & DLGC_BUTTON) && (StyleOf(control) & SS_NOPREFIX)) return false;
  return AccessKey(TextOf(control)) == key;
}

// The control a label leads to: the next one after it that is not a label itself.
HWND AfterLabel(const std::vector<HWND>& list, int label) {
  // Goes round the list once and stops short of the label: with four entries and the label at 3 it
  // tries 0, 1 and 2.
  for (size_t i = 1; i < list.size(); ++i) {
    HWND c = list[(label + i) % list.size()];
    if (Usable(c) && !(DlgCode(c, nullptr) & DLGC_STATIC)) return c;
  }
  return nullptr;
}

bool Mnemonic(HWND dialog, HWND from, WPARAM ch) {
  unsigned char key = Upper(static_cast<unsigned char>(ch));
  // This also rules out 0, which AccessKey gives for a text without a key and which would
  // otherwise match.
  if (key <= ' ') return false;
  std::vector<HWND> list = Controls(dialog);
  if (list.empty()) return false;
  int start = IndexOf(list, from, dialog);
  // The search begins after `from` and comes to it last, so controls that share a key and take the
  // focus are reached in turn. For an unlisted window start is -1, and the first entry tried is
  // (-1 + 1 + n) % n = 0.
  for (size_t i = 1; i <= list.size(); ++i) {
    int at = static_cast<int>((start + i + list.size()) % list.size());
    HWND c = list[at];
    if (!Usable(c)) continue;
    UINT code = DlgCode(c, nullptr);
    if (!HasAccessKey(c, code, key)) continue;
    if ((code & DLGC_STATIC) && !(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON))) {
      HWND next = AfterLabel(list, at);
      if (next) FocusDialogControl(dialog, next);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
      Send(c, BM_CLICK, 0, 0);
    } else if (code & DLGC_BUTTON) {
      FocusDialogControl(dialog, c);
      Send(c, BM_CLICK, 0, 0);
    } else {
      FocusDialogControl(dialog, c);
    }
    return true;
  }
  return false;
}

void PressDefault(HWND dialog, HWND focus, UINT code) {
  HWND button;
  int id;
  // A push button with the focus is pressed itself. Otherwise the dialog names its default, and
  // IDOK stands in when the high word of the reply is not DC_HASDEFID.
  if ((code & DLGC_BUTTON) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsChild(dialog, focus)) {
    button = focus;
    id = GetDlgCtrlID(focus);
  } else {
    LRESULT def = Send(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    button = GetDlgItem(dialog, id);
  }
  // Only a button that exists and is disabled stops the command. Where there is none, WM_COMMAND
  // still goes out with a null handle, so a dialog without an OK button hears IDOK.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  Send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PressCancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) {
    MessageBeep(0);
    return;
  }
  Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void MoveInGroup(HWND dialog, HWND focus, bool previous) {
  HWND next = GetNextDlgGroupItem(dialog, focus, previous);
  // The same control comes back when its group has no other usable one; returning here keeps a
  // lone radio button from being clicked again.
  if (!next || next == focus) return;
  FocusDialogControl(dialog, next);
  // Moving onto a radio button chooses it.
  if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) Send(next, BM_CLICK, 0, 0);
}

}  // namespace
}  // namespace user

using namespace user;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog) || (control && !IsChild(dialog, control))) return nullptr;
  std::vector<HWND> list = Controls(dialog);
  auto stop = [](HWND c) { return Usable(c) && (StyleOf(c) & WS_TABSTOP); };
  int n = static_cast<int>(list.size());
  int at = control ? IndexOf(list, control, dialog) : -1;
  if (at < 0) {
    for (int i = 0; i < n; ++i) {
      HWND c = list[previous ? n - 1 - i : i];
      if (stop(c)) return c;
    }
    return control;
  }
  for (int i = 1; i < n; ++i) {
    // Adding n keeps the index from going below zero: at 0 of 5, one step back is (0 - 1 + 5) % 5
    // = 4.
    HWND c = list[(at + (previous ? -i : i) + n) % n];
    if (stop(c)) return c;
  }
  return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog) || (control && !IsChild(dialog, control))) return nullptr;
  std::vector<HWND> list = Controls(dialog);
  if (list.empty()) return nullptr;
  int at = control ? IndexOf(list, control, dialog) : 0;
  if (at < 0) at = 0;
  // A group runs from a WS_GROUP control up to the one before the next. With WS_GROUP at 2 and 5
  // and the control at 4, first is 2 and last is 5; the item after it is k = (2 + 1 + 3) % 3 = 0,
  // back at entry 2.
  int first = at;
  while (first > 0 && !(StyleOf(list[first]) & WS_GROUP)) --first;
  int last = at + 1;
  while (last < static_cast<int>(list.size()) && !(StyleOf(list[last]) & WS_GROUP)) ++last;
  int size = last - first;
  for (int i = 1; i < size; ++i) {
    int k = ((at - first) + (previous ? -i : i) + size) % size;
    HWND c = list[first + k];
    if (Usable(c)) return c;
  }
  return control ? control : list[at];
}

// TRUE means that the message is dealt with, dispatched here if no navigation used it, so the
// caller must not dispatch it again.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  HWND target = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = DlgCode(target, msg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          Send(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          MoveInGroup(dialog, target, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
          return TRUE;
        case VK_RETURN:
          PressDefault(dialog, target, code);
          return TRUE;
        case VK_ESCAPE:
          PressCancel(dialog);
          return TRUE;
      }
      break;
    }
    case WM_CHAR: {
      UINT code = DlgCode(target, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (Mnemonic(dialog, target, msg->wParam)) return TRUE;
      break;
    }
    // Alt with a letter is tried without asking the control, so access keys work even from an edit
    // field that wants characters.
    case WM_SYSCHAR:
      if (Mnemonic(dialog, target, msg->wParam)) return TRUE;
      break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
