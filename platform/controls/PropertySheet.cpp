/*
 * Runs a tabbed dialog whose tabs are separate child dialogs, and implements the property sheet
 * API functions at the end. PropertySheetA hands the header to Run, which collects the pages,
 * builds a dialog template in memory and creates the window. Proc then calls Init at WM_INITDIALOG
 * and routes buttons to Command, tab clicks to LeaveCurrent and Activate, and PSM_ messages to
 * Message. pages_ and the tab control's items must keep the same order, since one index such as
 * current_ serves both. Except when a page is removed, the current page is asked before another
 * replaces it.
 */
#include "controls/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/CommonDialog.h"
#include "controls/CommonDialogTemplate.h"

namespace controls {
namespace {

const char kOk[] = "OK";
const char kCancel[] = "キャンセル";
const char kApply[] = "適用(&A)";
const char kHelp[] = "ヘルプ(&H)";
const char kClose[] = "閉じる";
// A suffix: Run and SetTitle put it after the caption when PSH_PROPTITLE is set.
const char kPropertiesOf[] = "のプロパティ";

// The modal sheets running on this thread, innermost last, and the one message filter
// they share.
thread_local std::vector<PropertySheet*> t_running;
thread_local HHOOK t_filter = nullptr;

// Accepts either a real string or a string resource id packed into the pointer. A null pointer
// gives an empty string, and so does an id that cannot be loaded, because the buffer starts out
// empty. A loaded string is cut to 255 bytes.
std::string ResourceText(HINSTANCE instance, LPCSTR text) {
  if (!text) return std::string();
  if (!IS_INTRESOURCE(text)) return text;
  char buffer[256] = "";
  LoadStringA(instance, static_cast<UINT>(reinterpret_cast<UINT_PTR>(text)), buffer, sizeof buffer);
  return buffer;
}

// With PSP_DLGINDIRECT the template is already in memory and the record points at it; otherwise it
// is looked up as a dialog resource of the page's module. Returns null when the resource cannot be
// found or loaded.
const DLGTEMPLATE* PageTemplate(const PROPSHEETPAGEA& p) {
  if (p.dwFlags & PSP_DLGINDIRECT) return p.pResource;
  HRSRC res = FindResourceA(p.hInstance, p.pszTemplate, RT_DIALOG);
  HGLOBAL data = res ? LoadResource(p.hInstance, res) : nullptr;
  return data ? static_cast<const DLGTEMPLATE*>(LockResource(data)) : nullptr;
}

}  // namespace

// The header is copied by value, but the strings it points to are not. Init still reads pStartPage
// from this copy while the window is being created.
PropertySheet::PropertySheet(const PROPSHEETHEADERA& header)
    : header_(header), modeless_((header.dwFlags & PSH_MODELESS) != 0) {}

// The sheet owns its page handles from AddPage on, so the pages still in the list are released
// here. RemovePage releases the ones it takes out.
PropertySheet::~PropertySheet() {
  for (Page& p : pages_) DestroyPropertySheetPage(p.handle);
}

// Works both before the window exists and while it is up. Before, only the list grows and Init
// makes the tabs later; afterwards the tab is inserted at once. A null handle is refused, which
// also skips records that CreatePropertySheetPageA rejected.
bool PropertySheet::AddPage(HPROPSHEETPAGE handle, int at) {
  if (!handle) return false;
  Page page;
  page.handle = handle;
  const PROPSHEETPAGEA& r = handle->Record();
  if (r.dwFlags & PSP_USETITLE) {
    page.title = ResourceText(r.hInstance, r.pszTitle);
  } else {
    // Without PSP_USETITLE the tab takes the caption of the page's dialog template.
    user::DialogTemplate t;
    if (t.Read(PageTemplate(r))) page.title = t.title;
  }
  at = std::clamp(at, 0, static_cast<int>(pages_.size()));
  pages_.insert(pages_.begin() + at, page);
  if (tab_) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(pages_[at].title.c_str());
    SendMessageA(tab_, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
    // An insertion at or before the current page shifts it by one: with current_ 2 and at 1, the
    // same page is now number 3. When no page is current, -1 stays -1.
    if (current_ >= at) ++current_;
  }
  return true;
}

// Template sizes are in dialog units, so they are converted with the sheet's own font. A template
// that cannot be read counts as 0 by 0 and does not affect the layout.
SIZE PropertySheet::PageSize(Page& page) const {
  user::DialogTemplate t;
  if (!t.Read(PageTemplate(page.handle->Record()))) return SIZE{0, 0};
  RECT r{0, 0, t.cx, t.cy};
  MapDialogRect(sheet_, &r);
  return SIZE{r.right, r.bottom};
}

// Sizes the sheet from the inside out: the largest page gives the tab control, which with the
// button row gives the client area, which gives the window. Pages are measured from their
// templates, so none has to be created first.
void PropertySheet::Layout() {
  SIZE page{0, 0};
  for (Page& p : pages_) {
    SIZE s = PageSize(p);
    page.cx = std::max(page.cx, s.cx);
    page.cy = std::max(page.cy, s.cy);
  }
  RECT units{7, 7, 50, 14};
  MapDialogRect(sheet_, &units);
  RECT gapUnits{4, 0, 0, 0};
  MapDialogRect(sheet_, &gapUnits);
  int mx = units.left, my = units.top, bw = units.right, bh = units.bottom, gap = gapUnits.left;

  RECT outer{0, 0, page.cx, page.cy};
  // TRUE turns a page area into the tab control size that holds it. The result can start at
  // negative coordinates, so only its width and height are used.
  SendMessageA(tab_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&outer));
  int tabW = outer.right - outer.left, tabH = outer.bottom - outer.top;
  std::vector<HWND> buttons;
  for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP})
    if (HWND b = GetDlgItem(sheet_, id)) buttons.push_back(b);
  int n = static_cast<int>(buttons.size());
  // Three buttons 75 wide with gaps of 6 need 3 * 75 + 2 * 6 = 237. If that is wider than the tab
  // control, the tab control is widened to match below.
  int row = n * bw + (n - 1) * gap;
  int clientW = std::max(tabW, row) + 2 * mx;
  int clientH = my + tabH + my + bh + my;
  tabW = clientW - 2 * mx;
  SetWindowPos(tab_, nullptr, mx, my, tabW, tabH, SWP_NOZORDER | SWP_NOACTIVATE);
  pageRect_ = RECT{mx, my, mx + tabW, my + tabH};
  // FALSE is the opposite conversion, from the tab control's window to the area inside it.
  // CreatePage places each page in this rectangle.
  SendMessageA(tab_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&pageRect_));
  // Starting a full row's width from the right margin aligns the buttons to the right.
  int x = clientW - mx - row, y = my + tabH + my;
  for (HWND b : buttons) {
    SetWindowPos(b, nullptr, x, y, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
    x += bw + gap;
  }
  RECT frame{0, 0, clientW, clientH};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(sheet_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(sheet_, GWL_EXSTYLE)));
  SetWindowPos(sheet_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  HWND owner = GetWindow(sheet_, GW_OWNER);
  commdlg::CenterOver(sheet_, owner);
}

// Called once from WM_INITDIALOG, when sheet_ is known. The tab control gets its font and labels
// before Layout asks it for its measurements.
void PropertySheet::Init() {
  tab_ = GetDlgItem(sheet_, ID_TABCONTROL);
  SendMessageA(tab_, WM_SETFONT, SendMessageA(sheet_, WM_GETFONT, 0, 0), FALSE);
  for (size_t i = 0; i < pages_.size(); ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(pages_[i].title.c_str());
    SendMessageA(tab_, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  Layout();
  int start = 0;
  if (header_.dwFlags & PSH_USEPSTARTPAGE) {
    // The start page is searched for by title. If several titles match the last one wins, and if
    // none does the first page is shown.
    std::string want = ResourceText(header_.hInstance, header_.pStartPage);
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].title == want) start = static_cast<int>(i);
  } else {
    // Too large a start index falls back to the last page: 9 with three pages gives 2. Run refuses
    // an empty sheet, so size() - 1 does not wrap when the sheet starts.
    start = static_cast<int>(std::min<size_t>(header_.nStartPage, pages_.size() - 1));
  }
  if ((header_.dwFlags & PSH_USECALLBACK) && header_.pfnCallback) header_.pfnCallback(sheet_, PSCB_INITIALIZED, 0);
  // The callback gets the window handle and may have destroyed the window.
  if (IsWindow(sheet_)) Activate(start);
}

// Makes the page's window, hidden, on first activation. The page's callback can veto this by
// returning zero for PSPCB_CREATE. On failure page.hwnd stays null, so a later activation tries
// again.
bool PropertySheet::CreatePage(Page& page) {
  PROPSHEETPAGEA& r = page.handle->Record();
  if ((r.dwFlags & PSP_USECALLBACK) && r.pfnCallback && !r.pfnCallback(nullptr, PSPCB_CREATE, &r)) return false;
  commdlg::CommonDialogTemplate t(PageTemplate(r));
  if (!t.Valid()) return false;
  user::DialogTemplate& h = t.Header();
  const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                      WS_DISABLED | DS_CENTER | DS_CENTERMOUSE | DS_SYSMODAL | DS_ABSALIGN;
  // A page template may be written as a popup with a caption. The frame bits are removed so that
  // it can live as a child, and WS_VISIBLE goes too because Activate shows the page only after
  // PSN_SETACTIVE.
  h.style = (h.style & ~frame) | WS_CHILD | DS_CONTROL | DS_3DLOOK;
  h.exStyle |= WS_EX_CONTROLPARENT;
  h.x = h.y = 0;
  // The page's dialog procedure receives its own record as the WM_INITDIALOG lParam, the stored
  // copy and not the caller's original.
  HWND hwnd = CreateDialogIndirectParamA(r.hInstance, t.Get(), sheet_, r.pfnDlgProc, reinterpret_cast<LPARAM>(&r));
  if (!hwnd) return false;
  page.hwnd = hwnd;
  // Placing the page right after the tab control in z-order also sets the keyboard order: tabs,
  // page, then buttons.
  SetWindowPos(hwnd, tab_, pageRect_.left, pageRect_.top, pageRect_.right - pageRect_.left,
               pageRect_.bottom - pageRect_.top, SWP_NOACTIVATE);
  return true;
}

// Sends a WM_NOTIFY that appears to come from the sheet and returns the page's answer. A page
// without a window answers 0, which the callers read as consent or as nothing to object to.
LRESULT PropertySheet::Notify(Page& page, UINT code, LPARAM lParam) {
  if (!IsWindow(page.hwnd)) return 0;
  PSHNOTIFY n{};
  n.hdr = NMHDR{sheet_, 0, code};
  n.lParam = lParam;
  return SendMessageA(page.hwnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

void PropertySheet::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  Page& page = pages_[index];
  if (!page.hwnd && !CreatePage(page)) {
    // After a click the tab control already shows the new tab selected, so the selection is put
    // back to the page that is still visible.
    SendMessageA(tab_, TCM_SETCURSEL, current_, 0);
    return;
  }
  int old = current_;
  // Set before PSN_SETACTIVE, so that a page querying the sheet from its handler already finds
  // itself current.
  current_ = index;
  SendMessageA(tab_, TCM_SETCURSEL, index, 0);
  Notify(page, PSN_SETACTIVE, 0);
  if (!IsWindow(sheet_) || !IsWindow(page.hwnd)) return;
  SetWindowPos(page.hwnd, tab_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  HWND focus = GetFocus();
  // Worked out before the old page is hidden, because hiding a window that holds the focus can
  // move it. The index test matters when Apply activates the page that is already current: it must
  // not be hidden.
  bool inOld = old >= 0 && old != index && pages_[old].hwnd &&
               (focus == pages_[old].hwnd || IsChild(pages_[old].hwnd, focus));
  if (old >= 0 && old != index && pages_[old].hwnd) ShowWindow(pages_[old].hwnd, SW_HIDE);
  // Focus moves into the new page only if it was in the old one, on the sheet itself or outside
  // it. Turning pages with Ctrl+Tab while OK has the focus leaves it on OK.
  if (inOld || focus == sheet_ || !IsChild(sheet_, focus)) {
    HWND first = GetNextDlgTabItem(page.hwnd, nullptr, FALSE);
    SendMessageA(sheet_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first ? first : tab_), TRUE);
  }
}

bool PropertySheet::LeaveCurrent() {
  if (current_ < 0) return true;
  return Notify(pages_[current_], PSN_KILLACTIVE, 0) == FALSE;
}

// The route for page changes made by program or keyboard. TCM_SETCURSEL sends no TCN_SELCHANGING,
// so the current page has to be asked here. Choosing the current page again succeeds without
// notifying it.
bool PropertySheet::ChangeTo(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  if (index == current_) return true;
  if (!LeaveCurrent()) return false;
  Activate(index);
  return current_ == index;
}

// Asks the current page first, then sends PSN_APPLY in tab order to the pages that have a window;
// a page never shown has nothing to save. ok tells the pages whether the sheet is about to close.
bool PropertySheet::Apply(bool ok) {
  if (!LeaveCurrent()) return false;
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (!pages_[i].hwnd) continue;
    LRESULT r = Notify(pages_[i], PSN_APPLY, ok);
    if (!IsWindow(sheet_)) return false;
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
    // PSNRET_INVALID brings the refusing page to the front, the other refusal leaves the view
    // alone. Pages before it have already applied: if page 1 refuses, page 0 has saved, yet the
    // changed marks all stay set.
    if (r == PSNRET_INVALID) {
      Activate(static_cast<int>(i));
      return false;
    }
  }
  for (Page& p : pages_) p.changed = false;
  saved_ = true;
  EnableApply();
  return true;
}

// The current page can stop the cancel with a nonzero answer. Otherwise the pages that have
// windows get PSN_RESET before the sheet ends.
void PropertySheet::Cancel() {
  if (current_ >= 0 && Notify(pages_[current_], PSN_QUERYCANCEL, 0)) return;
  for (Page& p : pages_) Notify(p, PSN_RESET, 0);
  End(IDCANCEL);
}

// A modeless sheet is not destroyed here. PSM_GETCURRENTPAGEHWND returns 0 from now on, which
// tells the caller's message loop to destroy the window.
void PropertySheet::End(int button) {
  ended_ = true;
  if (!modeless_) EndDialog(sheet_, button);
}

void PropertySheet::EnableApply() {
  HWND apply = GetDlgItem(sheet_, ID_APPLY_NOW);
  if (!apply) return;
  bool any = std::any_of(pages_.begin(), pages_.end(), [](const Page& p) { return p.changed; });
  // A disabled control that keeps the focus would swallow the keyboard, so the focus moves to OK
  // before Apply is disabled.
  if (!any && GetFocus() == apply)
    SendMessageA(sheet_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(sheet_, IDOK)), TRUE);
  EnableWindow(apply, any);
}

bool PropertySheet::Command(WORD id, WORD code) {
  if (code != BN_CLICKED) return false;
  HWND button = GetDlgItem(sheet_, id);
  switch (id) {
    case IDOK:
      if (Apply(true)) End(IDOK);
      return true;
    case IDCANCEL:
      // After PSM_CANCELTOCLOSE the Cancel button is disabled, and an IDCANCEL command from the
      // keyboard or the close box must then do nothing.
      if (!button || IsWindowEnabled(button)) Cancel();
      return true;
    case ID_APPLY_NOW:
      if (button && IsWindowEnabled(button)) Apply(false);
      return true;
    case IDHELP:
      if (current_ >= 0) Notify(pages_[current_], PSN_HELP, 0);
      return true;
  }
  return false;
}

// Returns true when the key was a page-turning key, even if the current page refused to be left,
// so that the dialog code does not handle it a second time. Keys for windows outside this sheet
// are left alone.
bool PropertySheet::TurnPages(const MSG& m) {
  if (m.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || pages_.empty()) return false;
  if (m.hwnd != sheet_ && !IsChild(sheet_, m.hwnd)) return false;
  int step = 0;
  if (m.wParam == VK_TAB) step = GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
  else if (m.wParam == VK_NEXT) step = 1;
  else if (m.wParam == VK_PRIOR) step = -1;
  if (!step) return false;
  int n = static_cast<int>(pages_.size());
  // Adding n keeps the remainder from going negative: from page 0 of 3 a step back gives (0 - 1 +
  // 3) % 3 = 2.
  ChangeTo(((current_ < 0 ? 0 : current_) + step + n) % n);
  return true;
}

// A null window gives -1, since it would otherwise match the first page not yet created.
int PropertySheet::IndexOf(HWND page) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (page && pages_[i].hwnd == page) return static_cast<int>(i);
  return -1;
}

int PropertySheet::IndexOf(HPROPSHEETPAGE handle) const {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].handle == handle) return static_cast<int>(i);
  return -1;
}

// The page leaves the list and the tab control before its window and handle are destroyed, so code
// run by their destruction finds consistent indexes. It is not asked whether it may be left. If it
// was current, its successor takes over, or the new last page when it was at the end.
void PropertySheet::RemovePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return;
  Page page = pages_[index];
  pages_.erase(pages_.begin() + index);
  SendMessageA(tab_, TCM_DELETEITEM, index, 0);
  bool wasCurrent = index == current_;
  if (index < current_) --current_;
  if (wasCurrent) current_ = -1;
  if (page.hwnd) DestroyWindow(page.hwnd);
  DestroyPropertySheetPage(page.handle);
  if (wasCurrent && !pages_.empty()) Activate(std::min(index, static_cast<int>(pages_.size()) - 1));
  EnableApply();
}

void PropertySheet::SetTitle(DWORD style, LPCSTR text) {
  std::string title = ResourceText(header_.hInstance, text);
  if (style & PSH_PROPTITLE) title += kPropertiesOf;
  SetWindowTextA(sheet_, title.c_str());
}

// handled is cleared only for messages not listed here; a result of 0 alone would not tell the two
// apart.
LRESULT PropertySheet::Message(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (msg) {
    case PSM_SETCURSEL: {
      // A page handle in lParam takes precedence over the index in wParam. An unknown handle gives
      // -1, which ChangeTo refuses.
      int index = lParam ? IndexOf(reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
      return ChangeTo(index);
    }
    case PSM_SETCURSELID:
      for (size_t i = 0; i < pages_.size(); ++i) {
        const PROPSHEETPAGEA& r = pages_[i].handle->Record();
        if (!(r.dwFlags & PSP_DLGINDIRECT) && r.pszTemplate == MAKEINTRESOURCEA(lParam))
          return ChangeTo(static_cast<int>(i));
      }
      return FALSE;
    case PSM_ADDPAGE:
      return AddPage(reinterpret_cast<HPROPSHEETPAGE>(lParam), static_cast<int>(pages_.size()));
    case PSM_REMOVEPAGE:
      RemovePage(lParam ? IndexOf(reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam));
      return 0;
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
      int i = IndexOf(reinterpret_cast<HWND>(wParam));
      if (i >= 0) pages_[i].changed = msg == PSM_CHANGED;
      EnableApply();
      return 0;
    }
    case PSM_RESTARTWINDOWS:
      // The requests accumulate by OR, so one does not erase another. Run returns them when the
      // sheet closes.
      restart_ |= ID_PSRESTARTWINDOWS;
      return 0;
    case PSM_REBOOTSYSTEM:
      restart_ |= ID_PSREBOOTSYSTEM;
      return 0;
    case PSM_CANCELTOCLOSE:
      EnableWindow(GetDlgItem(sheet_, IDCANCEL), FALSE);
      SetDlgItemTextA(sheet_, IDOK, kClose);
      return 0;
    case PSM_QUERYSIBLINGS:
      for (Page& p : pages_) {
        if (!IsWindow(p.hwnd)) continue;
        // The first page to answer nonzero ends the round, and its answer is returned.
        if (LRESULT r = SendMessageA(p.hwnd, PSM_QUERYSIBLINGS, wParam, lParam)) return r;
      }
      return 0;
    case PSM_APPLY:
      return Apply(false);
    case PSM_SETTITLEA:
      SetTitle(static_cast<DWORD>(wParam), reinterpret_cast<LPCSTR>(lParam));
      return 0;
    case PSM_PRESSBUTTON: {
      // Indexed by the PSBTN_ number in wParam, so 4 gives ID_APPLY_NOW. The first three belong to
      // wizard buttons, which this sheet does not have.
      int ids[] = {0, 0, 0, IDOK, ID_APPLY_NOW, IDCANCEL, IDHELP};
      int id = wParam < sizeof ids / sizeof ids[0] ? ids[wParam] : 0;
      HWND b = id ? GetDlgItem(sheet_, id) : nullptr;
      if (b && IsWindowEnabled(b)) Command(static_cast<WORD>(id), BN_CLICKED);
      return 0;
    }
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(tab_);
    case PSM_ISDIALOGMESSAGE: {
      auto* m = reinterpret_cast<MSG*>(lParam);
      if (!m) return FALSE;
      // A modeless sheet is outside the message filter that Run installs, so its page keys are
      // picked out here, before IsDialogMessageA can treat Tab as a focus move.
      if (TurnPages(*m)) return TRUE;
      return IsDialogMessageA(sheet_, m);
    }
    case PSM_GETCURRENTPAGEHWND:
      return ended_ || current_ < 0 ? 0 : reinterpret_cast<LRESULT>(pages_[current_].hwnd);
    case PSM_HWNDTOINDEX:
      return IndexOf(reinterpret_cast<HWND>(wParam));
    case PSM_INDEXTOHWND:
      return wParam < pages_.size() ? reinterpret_cast<LRESULT>(pages_[wParam].hwnd) : 0;
  }
  handled = false;
  return 0;
}

INT_PTR CALLBACK PropertySheet::Proc(HWND sheet, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PropertySheet*>(GetWindowLongPtrA(sheet, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<PropertySheet*>(lParam);
    SetWindowLongPtrA(sheet, DWLP_USER, lParam);
    self->sheet_ = sheet;
    self->Init();
    // FALSE keeps the dialog manager from setting the focus, which Activate has already placed.
    return FALSE;
  }
  // Messages sent before WM_INITDIALOG or after WM_NCDESTROY find no object.
  if (!self) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      return self->Command(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lParam);
      if (!nm || nm->hwndFrom != self->tab_) return FALSE;
      if (nm->code == TCN_SELCHANGING) {
        // A dialog procedure returns only whether it handled the message, so the answer goes
        // through DWLP_MSGRESULT. TRUE there stops the tab change.
        SetWindowLongPtrA(sheet, DWLP_MSGRESULT, self->LeaveCurrent() ? FALSE : TRUE);
        return TRUE;
      }
      if (nm->code == TCN_SELCHANGE) {
        self->Activate(static_cast<int>(SendMessageA(self->tab_, TCM_GETCURSEL, 0, 0)));
        return TRUE;
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      SetWindowLongPtrA(sheet, DWLP_USER, 0);
      // self must not be touched after this.
      if (self->windowOwns_) delete self;
      return FALSE;
  }
  if (msg >= PSM_SETCURSEL && msg <= PSM_INDEXTOHWND) {
    bool handled = false;
    LRESULT r = self->Message(msg, wParam, lParam, handled);
    if (handled) {
      SetWindowLongPtrA(sheet, DWLP_MSGRESULT, r);
      return TRUE;
    }
  }
  return FALSE;
}

// Modal dialogs run the system's own message loop, so this hook is the way to see their keys. The
// innermost sheet is tried first, and TurnPages rejects keys meant for other windows.
LRESULT CALLBACK PropertySheet::FilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_DIALOGBOX && lParam) {
    const MSG& m = *reinterpret_cast<const MSG*>(lParam);
    for (auto it = t_running.rbegin(); it != t_running.rend(); ++it)
      if ((*it)->TurnPages(m)) return TRUE;
  }
  return CallNextHookEx(t_filter, code, wParam, lParam);
}

// Returns -1 on failure. A header refused by the first check leaves its page handles with the
// caller; after that they belong to the sheet and are destroyed with it, even when no window can
// be made.
INT_PTR PropertySheet::Run(const PROPSHEETHEADERA& header) {
  if (header.dwSize < sizeof(PROPSHEETHEADERA) || (header.dwFlags & PSH_WIZARD) ||
      (header.hwndParent && !IsWindow(header.hwndParent)))
    return -1;
  auto* self = new PropertySheet(header);
  for (UINT i = 0; i < header.nPages; ++i) {
    if (!(header.dwFlags & PSH_PROPSHEETPAGE)) {
      self->AddPage(header.phpage[i], static_cast<int>(self->pages_.size()));
      continue;
    }
    // The records follow each other by their own sizes.
    const BYTE* at = reinterpret_cast<const BYTE*>(header.ppsp);
    for (UINT j = 0; j < i; ++j) at += reinterpret_cast<LPCPROPSHEETPAGEA>(at)->dwSize;
    self->AddPage(CreatePropertySheetPageA(reinterpret_cast<LPCPROPSHEETPAGEA>(at)),
                  static_cast<int>(self->pages_.size()));
  }
  if (self->pages_.empty()) {
    delete self;
    return -1;
  }
  std::string caption = ResourceText(header.hInstance, header.pszCaption);
  if (header.dwFlags & PSH_PROPTITLE) caption += kPropertiesOf;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | (self->modeless_ ? WS_VISIBLE : 0);
  // The sizes here and below are placeholders, because Layout computes the real ones. The order of
  // the Add calls matters, as it becomes the keyboard order.
  commdlg::CommonDialogTemplate t(style, 100, 50, caption);
  t.Add(WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS, 0, 0, 10, 10, ID_TABCONTROL, WC_TABCONTROLA, "");
  t.Add(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 0, 10, 10, IDOK, "BUTTON", kOk);
  t.Add(BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 10, 10, IDCANCEL, "BUTTON", kCancel);
  if (!(header.dwFlags & PSH_NOAPPLYNOW))
    t.Add(BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, 0, 10, 10, ID_APPLY_NOW, "BUTTON", kApply);
  if (header.dwFlags & PSH_HASHELP) t.Add(BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 10, 10, IDHELP, "BUTTON", kHelp);
  const DLGTEMPLATE* dlg = t.Get();
  if ((header.dwFlags & PSH_USECALLBACK) && header.pfnCallback)
    header.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(dlg));

  if (self->modeless_) {
    HWND sheet = CreateDialogIndirectParamA(header.hInstance, dlg, header.hwndParent, Proc, reinterpret_cast<LPARAM>(self));
    if (!sheet) {
      delete self;
      return -1;
    }
    // Set only after creation succeeded. If the window is destroyed during a failed creation,
    // WM_NCDESTROY leaves the object alone and the delete above frees it once.
    self->windowOwns_ = true;
    return reinterpret_cast<INT_PTR>(sheet);
  }
  // Declared before running, so it is destroyed after it: the sheet leaves t_running while the
  // object still exists.
  std::unique_ptr<PropertySheet> owned(self);
  // The filter is there while any modal sheet of the thread runs, however the loop ends.
  struct Running {
    explicit Running(PropertySheet* sheet) : sheet_(sheet) {
      if (t_running.empty()) t_filter = SetWindowsHookExA(WH_MSGFILTER, FilterHook, nullptr, GetCurrentThreadId());
      t_running.push_back(sheet);
    }
    ~Running() {
      t_running.erase(std::remove(t_running.begin(), t_running.end(), sheet_), t_running.end());
      if (t_running.empty() && t_filter) {
        UnhookWindowsHookEx(t_filter);
        t_filter = nullptr;
      }
    }
    PropertySheet* sheet_;
  } running(self);
  INT_PTR r = DialogBoxIndirectParamA(header.hInstance, dlg, header.hwndParent, Proc, reinterpret_cast<LPARAM>(self));
  // A restart or reboot request outranks the plain result. Otherwise 1 means that something was
  // applied, even if the sheet was then closed with Cancel.
  return r == -1 ? -1 : self->restart_ ? self->restart_ : self->saved_ ? 1 : 0;
}

}  // namespace controls

// Stores a private copy, so the caller's record may go away afterwards. The copy is at least as
// large as the current structure and zero-filled, so fields missing from a shorter record read as
// zero, while extra data after a longer one is kept.
HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA page) {
  if (!page || page->dwSize < PROPSHEETPAGEA_V1_SIZE) return nullptr;
  auto* handle = new PropSheetPage;
  handle->bytes.assign(std::max<size_t>(page->dwSize, sizeof(PROPSHEETPAGEA)), 0);
  std::memcpy(handle->bytes.data(), page, page->dwSize);
  PROPSHEETPAGEA& r = handle->Record();
  if ((r.dwFlags & PSP_USEREFPARENT) && r.pcRefParent) ++*r.pcRefParent;
  if ((r.dwFlags & PSP_USECALLBACK) && r.pfnCallback) r.pfnCallback(nullptr, PSPCB_ADDREF, &r);
  return handle;
}

// Undoes CreatePropertySheetPageA: the callback runs while the record is still readable, then the
// caller's reference count drops and the memory goes.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (!page) return FALSE;
  PROPSHEETPAGEA& r = page->Record();
  if ((r.dwFlags & PSP_USECALLBACK) && r.pfnCallback) r.pfnCallback(nullptr, PSPCB_RELEASE, &r);
  if ((r.dwFlags & PSP_USEREFPARENT) && r.pcRefParent) --*r.pcRefParent;
  delete page;
  return TRUE;
}

INT_PTR PropertySheetA(LPCPROPSHEETHEADERA header) {
  if (!header) return -1;
  return controls::PropertySheet::Run(*header);
}
