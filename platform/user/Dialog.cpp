// Dialog boxes: creation from templates, the dialog class procedure, the modal loop.
#include <algorithm>
#include <map>
#include <memory>

#include "base/winbase.h"
#include "user/DialogInternal.h"

namespace user {
namespace {

// Creates dialog windows from templates, answers their messages and runs them modally, with one
// DialogInfo per window in a map as the shared state. CreateDialogFromTemplate makes the hidden
// window, fills its record, adds the controls, sends WM_INITDIALOG and then shows a visible
// modeless dialog. DefDlgProcA offers each message to the dialog procedure first and falls back on
// DefaultDialogProc. EndDialog only marks the record and hides the window. RunModalDialog sees the
// mark, destroys the window and returns the result.
std::map<HWND, std::unique_ptr<DialogInfo>>& Dialogs() {
  static std::map<HWND, std::unique_ptr<DialogInfo>> dialogs;
  return dialogs;
}

// DefDlgProcA usually makes the record during window creation, and CreateDialogFromTemplate then
// gets the same one back to fill in. Entries of dead windows are swept out first. A new record
// starts with the system font's units.
DialogInfo& Attach(HWND hwnd) {
  auto& all = Dialogs();
  for (auto it = all.begin(); it != all.end();) it = IsWindow(it->first) ? std::next(it) : all.erase(it);
  std::unique_ptr<DialogInfo>& info = all[hwnd];
  if (!info) {
    info = std::make_unique<DialogInfo>();
    info->baseUnits = BaseUnitsOf(nullptr);
  }
  return *info;
}

// The font is deleted only if the record owns it. A handle without a record is ignored.
void Detach(HWND hwnd) {
  auto it = Dialogs().find(hwnd);
  if (it == Dialogs().end()) return;
  if (it->second->ownsFont) DeleteObject(it->second->font);
  Dialogs().erase(it);
}

// The dialog procedure and the message result live in the window's extra bytes, so a class that
// reserves too few cannot hold them.
bool HasDialogBytes(HWND hwnd) {
  return GetClassLongPtrA(hwnd, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA;
}

// Messages whose answer is the dialog procedure's own return value rather than
// DWL_MSGRESULT.
bool AnswersDirectly(UINT msg) {
  // The range test works because the WM_CTLCOLOR messages have consecutive values.
  return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_COMPAREITEM ||
         msg == WM_VKEYTOITEM || msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON ||
         msg == WM_INITDIALOG;
}

bool IsPushType(HWND button) {
  // The mask isolates the button type from the other style bits, so check boxes, radio buttons and
  // owner-drawn buttons do not match.
  LONG_PTR type = GetWindowLongPtrA(button, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// Accepts null or a dead window, so callers can pass a GetDlgItem result unchecked. BM_SETSTYLE
// replaces the button type, hence the check that it is a push button. Nothing is sent if the look
// is already right.
void SetButtonLook(HWND button, bool isDefault) {
  if (!IsWindow(button) || !IsPushType(button)) return;
  UINT code = static_cast<UINT>(Send(button, WM_GETDLGCODE, 0, 0));
  if (!(code & DLGC_BUTTON)) return;
  bool now = (code & DLGC_DEFPUSHBUTTON) != 0;
  if (now != isDefault) Send(button, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool IsPushButton(HWND hwnd) {
  if (!IsWindow(hwnd)) return false;
  // The control's own answer decides, not its class, so a custom control can count as a push
  // button too.
  UINT code = static_cast<UINT>(Send(hwnd, WM_GETDLGCODE, 0, 0));
  return (code & DLGC_BUTTON) && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
}

// A focused push button looks like the default one; otherwise the dialog's default does.
void FollowFocus(HWND dialog, DialogInfo& info, HWND oldFocus, HWND newFocus) {
  // With OK as default, moving the focus from an edit to Cancel takes the look from OK and gives
  // it to Cancel. Moving back to the edit reverses both. The default id itself does not change
  // here.
  HWND def = info.defId ? GetDlgItem(dialog, static_cast<int>(info.defId)) : nullptr;
  if (IsPushButton(newFocus)) {
    if (def != newFocus) SetButtonLook(def, false);
    if (oldFocus != newFocus && IsChild(dialog, oldFocus)) SetButtonLook(oldFocus, false);
    SetButtonLook(newFocus, true);
  } else {
    if (oldFocus != def && IsChild(dialog, oldFocus)) SetButtonLook(oldFocus, false);
    SetButtonLook(def, true);
  }
}

// If the focus is outside the dialog, the control remembered earlier is kept.
void SaveFocus(HWND dialog, DialogInfo& info) {
  HWND f = GetFocus();
  if (f && IsChild(dialog, f)) info.focus = f;
}

void RestoreFocus(HWND dialog, DialogInfo& info) {
  HWND f = info.focus;
  LONG_PTR style = GetWindowLongPtrA(f, GWL_STYLE);
  // The control's own WS_VISIBLE bit is tested, not IsWindowVisible, which would also fail while
  // the dialog itself is hidden. An unusable control gives way to the first tab stop.
  if (!IsWindow(f) || !IsChild(dialog, f) || (style & WS_DISABLED) || !(style & WS_VISIBLE))
    f = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (f) SetFocus(f);
  else if (!(GetWindowLongPtrA(dialog, GWL_STYLE) & WS_CHILD)) SetFocus(dialog);
}

void SetDefaultId(HWND dialog, DialogInfo& info, UINT id) {
  if (info.defId == id) return;
  HWND old = info.defId ? GetDlgItem(dialog, static_cast<int>(info.defId)) : nullptr;
  HWND focus = GetFocus();
  // A focused push button keeps the default look while it has the focus.
  if (old != focus || !IsPushButton(focus)) SetButtonLook(old, false);
  info.defId = id;
  // If a push button in the dialog has the focus, the new default gets its look later, when
  // FollowFocus sees the focus move to something else.
  if (!IsPushButton(focus) || !IsChild(dialog, focus)) SetButtonLook(GetDlgItem(dialog, static_cast<int>(id)), true);
}

void KeepOnScreen(HWND dialog) {
  if (GetWindowLongPtrA(dialog, GWL_STYLE) & WS_CHILD) return;
  RECT work{}, r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(dialog, &r);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. In a work area from 0 to 1024, a dialog 300 wide at 900 moves to 724, and one 1200
  // wide goes to 0, so its left edge stays reachable.
  int x = std::clamp<int>(r.left, work.left, std::max<int>(work.left, work.right - (r.right - r.left)));
  int y = std::clamp<int>(r.top, work.top, std::max<int>(work.top, work.bottom - (r.bottom - r.top)));
  if (x != r.left || y != r.top)
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Handles what the dialog procedure declined. Cases that break still go on to DefWindowProcA,
// while those that return keep the message from it. The record can be null, so each use checks it.
LRESULT DefaultDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = DialogOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      // The class registers while the library loads, too early to load a cursor: its first window does.
      if (GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(DefDlgProcA) &&
          !GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      break;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // The message goes to the dialog itself, so its procedure can choose the background. The
      // fallback is a system brush, which must not be deleted.
      HBRUSH brush = reinterpret_cast<HBRUSH>(Send(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(dc, &r, brush);
      return 1;
    }
    case WM_SHOWWINDOW:
      if (!wParam && info) SaveFocus(hwnd, *info);
      break;
    case WM_ACTIVATE:
      if (!info) break;
      if (LOWORD(wParam) == WA_INACTIVE) SaveFocus(hwnd, *info);
      else RestoreFocus(hwnd, *info);
      // DefWindowProcA would set the focus to the dialog window itself and undo RestoreFocus.
      return 0;
    case WM_SETFOCUS:
      if (info) RestoreFocus(hwnd, *info);
      return 0;
    case DM_SETDEFID:
      if (info) SetDefaultId(hwnd, *info, static_cast<UINT>(wParam));
      return TRUE;
    case DM_GETDEFID:
      // The high word marks that a default exists, and the low word holds its id.
      return info && info->defId ? MAKELRESULT(info->defId, DC_HASDEFID) : 0;
    case DM_REPOSITION:
      KeepOnScreen(hwnd);
      return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam means wParam is the control's handle. Otherwise wParam is a
      // direction, nonzero for the previous tab stop.
      HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) FocusDialogControl(hwnd, target);
      return 0;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // A disabled Cancel button means the dialog may not be closed now, so the user hears a beep
      // instead.
      if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return 0;
      }
      // Closing becomes a Cancel click, and the dialog procedure decides what to do with it. It is
      // posted even without a Cancel button, with a null control handle.
      PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_NCDESTROY:
      // This is the last message a window gets, so the record and its font can go.
      Detach(hwnd);
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

ATOM RegisterDialogClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_SAVEBITS;
  wc.lpfnWndProc = DefDlgProcA;
  // This reserves the bytes that HasDialogBytes looks for.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "#32770";
  return RegisterSystemClass(wc);
}

// Initialising this constant registers the class when the library loads, before any dialog is
// created.
[[maybe_unused]] const ATOM g_dialogClass = RegisterDialogClass();

int ScreenDpi() {
  HDC dc = GetDC(nullptr);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : 96;
}

// The caller owns the returned font.
HFONT TemplateFont(const DialogTemplate& t) {
  LOGFONTA lf{};
  if (t.pointSize == 0x7FFF) {
    // The shell's font: the one message boxes use.
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    lf = ncm.lfMessageFont;
  } else {
    // A negative height asks for the character height without internal leading. 8 points at 96 dpi
    // give 8 * 96 / 72, rounded to 11, so lfHeight is -11.
    lf.lfHeight = -MulDiv(t.pointSize, ScreenDpi(), 72);
    lf.lfWeight = t.weight ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.extended ? t.charSet : DEFAULT_CHARSET;
    // Longer names are cut to fit, with the terminating null kept.
    lstrcpynA(lf.lfFaceName, t.faceName.c_str(), LF_FACESIZE);
  }
  return CreateFontIndirectA(&lf);
}

std::string ItemTitle(const TemplateName& title) {
  // Number 12 becomes "#12", the text form in which resource functions accept an integer id.
  if (title.isOrdinal) return "#" + std::to_string(title.ordinal);
  return title.text;
}

// Where a top-level dialog goes: the template's place relative to its owner, or centred.
POINT DialogPosition(const DialogTemplate& t, HWND owner, POINT client, SIZE size, RECT frame) {
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The frame was computed around a client area at 0,0, so its left and top are normally negative.
  // Adding them turns the client corner into the window corner: client x 10 with frame left -3
  // gives 7.
  POINT p{client.x + frame.left, client.y + frame.top};
  // The template's place counts from the owner's client area unless DS_ABSALIGN makes it a screen
  // position.
  if (!(t.style & DS_ABSALIGN) && owner) {
    POINT o{0, 0};
    ClientToScreen(owner, &o);
    p.x += o.x;
    p.y += o.y;
  }
  if (t.style & DS_CENTER) {
    p.x = work.left + (work.right - work.left - size.cx) / 2;
    p.y = work.top + (work.bottom - work.top - size.cy) / 2;
  } else if (t.style & DS_CENTERMOUSE) {
    POINT c{};
    GetCursorPos(&c);
    p.x = c.x - size.cx / 2;
    p.y = c.y - size.cy / 2;
  }
  // Applies to every placement above, so a dialog centred on a mouse near the edge is also pulled
  // back into the work area.
  p.x = std::clamp<int>(p.x, work.left, std::max<int>(work.left, work.right - size.cx));
  p.y = std::clamp<int>(p.y, work.top, std::max<int>(work.top, work.bottom - size.cy));
  return p;
}

// Returns false if a control cannot be created or the dialog dies meanwhile. The caller then
// cleans up.
bool CreateItems(HWND dialog, HINSTANCE instance, const DialogTemplate& t, DialogInfo& info) {
  SIZE u = info.baseUnits;
  for (const DialogItemTemplate& item : t.items) {
    LPCSTR cls = nullptr;
    if (item.className.isOrdinal) {
      cls = PredefinedClassName(item.className.ordinal);
      if (!cls) cls = MAKEINTATOM(item.className.ordinal);
    } else {
      cls = item.className.text.c_str();
    }
    std::string title = ItemTitle(item.title);
    // A control must be a child of the dialog whatever its template says, and WS_POPUP conflicts
    // with WS_CHILD.
    DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
    HWND c = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, cls, title.c_str(), style,
                             MulDiv(item.x, u.cx, 4), MulDiv(item.y, u.cy, 8),
                             MulDiv(item.cx, u.cx, 4), MulDiv(item.cy, u.cy, 8), dialog,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance,
                             item.creationData.empty() ? nullptr : const_cast<BYTE*>(item.creationData.data()));
    // Creating a control runs its window procedure, which may destroy the dialog. The info
    // reference would then be dead, so this comes before any further use of it.
    if (!IsWindow(dialog)) return false;
    if (!c) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (info.font) Send(c, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
    // The first control that reports itself as a default push button supplies the default id.
    // Later ones do not replace it.
    if (!info.defId && (Send(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) info.defId = item.id;
  }
  return true;
}

const DLGTEMPLATE* FindTemplate(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResourceA(instance, name, RT_DIALOG);
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(instance, res);
  return data ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
}

}  // namespace

// The pointer lasts only as long as the window. Callers look it up again after sending messages
// that could destroy the dialog.
DialogInfo* DialogOf(HWND hwnd) {
  auto it = Dialogs().find(hwnd);
  if (it != Dialogs().end() && IsWindow(hwnd)) return it->second.get();
  return nullptr;
}

SIZE BaseUnitsOf(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return SIZE{8, 16};
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SIZE letters{};
  GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  // A font still selected into a device context cannot be deleted properly, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteDC(dc);
  // The width is the average of 52 letters, rounded to the nearest pixel. A total of 338 gives 338
  // / 26 = 13, then (13 + 1) / 2 = 7 for an average of 6.5.
  return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

void FocusDialogControl(HWND dialog, HWND control) {
  DialogInfo* info = DialogOf(dialog);
  if (!IsWindow(control)) return;
  HWND old = GetFocus();
  if (info) FollowFocus(dialog, *info, old, control);
  HWND top = GetAncestor(dialog, GA_ROOT);
  if (info && !IsWindowVisible(dialog)) {
    info->focus = control;
  } else {
    // An inactive dialog is activated first, and gives the control the focus itself.
    if (info && top == dialog && GetActiveWindow() != dialog) {
      // Activation runs RestoreFocus, which reads this field, so it must be set beforehand.
      info->focus = control;
      SetActiveWindow(dialog);
    }
    SetFocus(control);
  }
  // The range 0 to -1 selects all the text. Controls that do not report DLGC_HASSETSEL are left
  // alone.
  if (Send(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) Send(control, EM_SETSEL, 0, -1);
}

// Returns null on failure and also when the dialog is destroyed during its own setup. A modal
// dialog is returned hidden, for RunModalDialog to show.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal) {
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) {
    // A DS_CONTROL dialog serves as a page inside another one, so it loses its caption, and
    // WS_EX_CONTROLPARENT lets tabbing enter it.
    style &= ~(WS_CAPTION | WS_SYSMENU);
    exStyle |= WS_EX_CONTROLPARENT;
  }
  bool child = (style & WS_CHILD) != 0;
  if (child && !IsWindow(owner)) return nullptr;

  HMENU menu = nullptr;
  // For a child window the menu argument of CreateWindowExA is its id, so no menu is loaded.
  if (!child && !t.menu.Empty()) {
    menu = LoadMenuA(instance, t.menu.isOrdinal ? MAKEINTRESOURCE(t.menu.ordinal) : t.menu.text.c_str());
    if (!menu) return nullptr;
  }
  HFONT font = t.hasFont ? TemplateFont(t) : nullptr;
  SIZE u = BaseUnitsOf(font);
  // The template gives the client size in dialog units. With base units of 6 by 13, 200 by 100
  // becomes 300 by 163 pixels, and the frame is added around that.
  SIZE client{MulDiv(t.cx, u.cx, 4), MulDiv(t.cy, u.cy, 8)};
  RECT frame{0, 0, client.cx, client.cy};
  AdjustWindowRectEx(&frame, style, menu != nullptr, exStyle);
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  POINT at{MulDiv(t.x, u.cx, 4), MulDiv(t.y, u.cy, 8)};
  POINT pos = child ? POINT{at.x + frame.left, at.y + frame.top} : DialogPosition(t, owner, at, size, frame);

  std::string cls = t.className.Empty() ? "#32770" : t.className.text;
  LPCSTR clsName = t.className.isOrdinal ? MAKEINTATOM(t.className.ordinal) : cls.c_str();
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND hwnd = CreateWindowExA(exStyle, clsName, t.title.c_str(), style & ~WS_VISIBLE, pos.x, pos.y,
                              size.cx, size.cy, owner, menu, instance, reinterpret_cast<LPVOID>(param));
  // A template may name a class without room for the dialog data. Destroying a window also
  // destroys its menu, so the menu is freed separately only when no window was made. The font has
  // no owner yet and is deleted here.
  if (!hwnd || !HasDialogBytes(hwnd)) {
    if (hwnd) DestroyWindow(hwnd);
    else if (menu) DestroyMenu(menu);
    if (font) DeleteObject(font);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DialogInfo& info = Attach(hwnd);
  info.font = font;
  // From here the record owns the font, and Detach deletes it on the later failure paths too.
  info.ownsFont = font != nullptr;
  info.baseUnits = u;
  // Set only after creation, so the dialog procedure does not see WM_NCCREATE or WM_CREATE.
  SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) Send(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!CreateItems(hwnd, instance, t, info)) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
  LRESULT focusIt = Send(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd)) return nullptr;
  // Nonzero asks for the default focus. Zero means the procedure has placed the focus itself.
  if (focusIt) {
    // WM_INITDIALOG may have destroyed or moved the first control, so it is checked again.
    HWND f = IsWindow(first) && IsChild(hwnd, first) ? first : GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (f) FocusDialogControl(hwnd, f);
  }
  DialogInfo* still = DialogOf(hwnd);
  // The procedure may have called EndDialog during WM_INITDIALOG, and such a dialog must not flash
  // up.
  if ((t.style & WS_VISIBLE) && !modal && still && !still->ended) ShowWindow(hwnd, SW_SHOWNORMAL);
  return hwnd;
}

INT_PTR RunModalDialog(HWND dialog, HWND owner, int filterCode, const char* waiter) {
  DialogInfo* info = DialogOf(dialog);
  if (!info) return -1;
  // Only an owner disabled here is recorded, so EndDialog does not enable one that was already
  // disabled.
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    info->disabledOwner = owner;
  }
  if (!info->ended) ShowWindow(dialog, SW_SHOWNORMAL);
  bool noIdle = (GetWindowLongPtrA(dialog, GWL_STYLE) & DS_NOIDLEMSG) != 0;
  bool idleSent = false;
  INT_PTR result = 0;
  MSG m;
  // Any message may destroy the dialog, so the record is fetched anew on each pass.
  while ((info = DialogOf(dialog)) && !info->ended) {
    // The owner gets WM_ENTERIDLE once each time the queue runs empty. The loop condition is then
    // tested again, because the owner's handler may have ended the dialog.
    if (!idleSent && owner && !noIdle && !PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) {
      idleSent = true;
      SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      continue;
    }
    if (!GetMessageFiltered(&m, nullptr, 0, 0, waiter)) {
      // The quit message is posted again so that the outer message loop ends as well.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    idleSent = false;
    if (CallFilterHooks(&m, filterCode)) continue;
    // IsDialogMessageA handles keyboard navigation and dispatches what it accepts, so only the
    // rest is dispatched here.
    if (!IsDialogMessageA(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  if ((info = DialogOf(dialog))) {
    result = info->result;
    // EndDialog has normally enabled the owner and cleared this field. It is still set when the
    // loop stopped on a quit message, and the owner must be usable before the dialog goes.
    if (info->disabledOwner && IsWindow(info->disabledOwner)) EnableWindow(info->disabledOwner, TRUE);
    info->disabledOwner = nullptr;
  } else if (owner && IsWindow(owner)) {
    EnableWindow(owner, TRUE);
  }
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

}  // namespace user

using namespace user;

LRESULT DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  bool bytes = HasDialogBytes(hwnd);
  // The first message creates the record. WM_NCDESTROY is excepted, or a record would be made for
  // a window about to vanish.
  if (!DialogOf(hwnd) && msg != WM_NCDESTROY) Attach(hwnd);
  DLGPROC proc = bytes ? reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC)) : nullptr;
  if (proc) {
    // Clears the previous answer, so a procedure that returns TRUE without setting a result yields
    // 0.
    SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(hwnd, msg, wParam, lParam);
    // Once the window is gone its extra bytes cannot be read, so the procedure's own value is
    // returned.
    if (!IsWindow(hwnd)) return handled;
    if (handled) return AnswersDirectly(msg) ? handled : GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
  }
  return DefaultDialogProc(hwnd, msg, wParam, lParam);
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!t.Read(dialogTemplate)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateDialogFromTemplate(instance, t, parent, proc, param, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM param) {
  const DLGTEMPLATE* t = FindTemplate(instance, templateName);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return CreateDialogIndirectParamA(instance, t, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param) {
  DialogTemplate t;
  if (!t.Read(dialogTemplate)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The modal loop must disable a whole top-level window, so a child passed as parent is replaced
  // by its root.
  HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
  if (parent && !owner) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // A modal dialog is owned, not a child, and is therefore placed in screen coordinates.
  t.style &= ~WS_CHILD;
  HWND dialog = CreateDialogFromTemplate(instance, t, owner, proc, param, true);
  if (!dialog) return -1;
  return RunModalDialog(dialog, owner, MSGF_DIALOGBOX, "the dialog box loop");
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                        LPARAM param) {
  const DLGTEMPLATE* t = FindTemplate(instance, templateName);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return DialogBoxIndirectParamA(instance, t, parent, proc, param);
}

// Does not destroy the dialog. For a modal one that is left to RunModalDialog, and a modeless one
// is only hidden.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogInfo* info = DialogOf(dialog);
  if (!info) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  info->ended = true;
  info->result = result;
  HWND owner = info->disabledOwner;
  info->disabledOwner = nullptr;
  // The owner must be enabled before the activation test below, which passes over a disabled
  // window.
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  // The owner takes the activation back before the dialog goes, so that the program
  // never finds itself without an active window.
  HWND activateNext = GetWindow(dialog, GW_OWNER);
  if (GetActiveWindow() == dialog && activateNext && IsWindowVisible(activateNext) && IsWindowEnabled(activateNext))
    SetActiveWindow(activateNext);
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The modal loop may be waiting for a message. This one wakes it so that it sees the ended flag.
  PostMessageA(dialog, WM_NULL, 0, 0);
  return TRUE;
}
