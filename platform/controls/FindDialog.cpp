/*
 * Shows the modeless find and replace dialogs and turns their buttons into messages to the owner
 * window. Create checks the caller's record, has Layout build the template and makes the window;
 * Proc then hands WM_INITDIALOG to Init and WM_COMMAND to Command. Command calls Notify, which
 * writes the controls' state into the record and sends it to the owner. The record is shared with
 * the caller, so it and its text buffers must outlive the window. After a successful Create the
 * window owns the object, and WM_NCDESTROY deletes it.
 */
#include "controls/FindDialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "controls/CommonDialog.h"
#include "controls/CommonDialogIds.h"
#include "controls/CommonDialogTemplate.h"

namespace commdlg {
namespace {

const char kFindTitle[] = "検索";
const char kReplaceTitle[] = "置換";
const char kFindLabel[] = "検索する文字列(&N):";
const char kReplaceLabel[] = "置換後の文字列(&P):";
const char kWholeWord[] = "単語単位で探す(&W)";
const char kMatchCase[] = "大文字と小文字を区別する(&C)";
const char kDirection[] = "検索する方向";
const char kUp[] = "上へ(&U)";
const char kDown[] = "下へ(&D)";
const char kFindNext[] = "次を検索(&F)";
const char kReplace[] = "置換して次に(&R)";
const char kReplaceAll[] = "すべて置換(&A)";
const char kCancel[] = "キャンセル";
const char kHelp[] = "ヘルプ(&H)";

const int kFindEdit = edt1, kReplaceEdit = edt2;
const int kWholeWordBox = chx1, kMatchCaseBox = chx2;
const int kUpButton = rad1, kDownButton = rad2;
const int kReplaceButton = psh1, kReplaceAllButton = psh2;

// Notify clears this whole set before it adds one bit, so the owner finds a single request in
// Flags.
const DWORD kRequests = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;

}  // namespace

FindDialog::FindDialog(FINDREPLACEA* fr, bool replace) : fr_(fr), replace_(replace) {}

// Works in dialog units, with y running down the left side and by down the button column. Each
// label is added just before its edit, because a static's mnemonic moves the focus to the control
// that follows it.
void FindDialog::Layout(CommonDialogTemplate& t) const {
  DWORD flags = fr_->Flags;
  const DWORD label = SS_LEFT | WS_GROUP;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
  const DWORD box = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
  short y = 7;
  t.Add(label, 6, y + 2, 72, 8, static_cast<DWORD>(-1), "STATIC", kFindLabel);
  t.Add(edit, 80, y, 138, 12, kFindEdit, "EDIT", "");
  y += 17;
  if (replace_) {
    t.Add(label, 6, y + 2, 72, 8, static_cast<DWORD>(-1), "STATIC", kReplaceLabel);
    t.Add(edit, 80, y, 138, 12, kReplaceEdit, "EDIT", "");
    y += 17;
  }
  y += 2;
  // The FR_HIDE flags leave a control out altogether, while the FR_NO flags create it disabled.
  if (!(flags & FR_HIDEWHOLEWORD))
    t.Add(box | ((flags & FR_NOWHOLEWORD) ? WS_DISABLED : 0), 6, y, 122, 10, kWholeWordBox, "BUTTON", kWholeWord);
  if (!(flags & FR_HIDEMATCHCASE))
    t.Add(box | ((flags & FR_NOMATCHCASE) ? WS_DISABLED : 0), 6, static_cast<short>(y + 14), 122, 10,
          kMatchCaseBox, "BUTTON", kMatchCase);
  // The replace dialog gets no direction group, so its radio buttons do not exist there.
  if (!replace_ && !(flags & FR_HIDEUPDOWN)) {
    DWORD disabled = (flags & FR_NOUPDOWN) ? WS_DISABLED : 0;
    t.Add(BS_GROUPBOX | WS_GROUP | disabled, 132, static_cast<short>(y - 4), 86, 30, grp1, "BUTTON", kDirection);
    t.Add(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | disabled, 137, static_cast<short>(y + 8), 40, 10, kUpButton,
          "BUTTON", kUp);
    t.Add(BS_AUTORADIOBUTTON | disabled, 178, static_cast<short>(y + 8), 38, 10, kDownButton, "BUTTON", kDown);
  }
  short by = 6;
  auto button = [&](DWORD style, int id, const char* text) {
    t.Add(style | WS_TABSTOP, 224, by, 54, 14, static_cast<DWORD>(id), "BUTTON", text);
    by += 17;
  };
  button(BS_DEFPUSHBUTTON | WS_GROUP, IDOK, kFindNext);
  if (replace_) {
    button(BS_PUSHBUTTON, kReplaceButton, kReplace);
    button(BS_PUSHBUTTON, kReplaceAllButton, kReplaceAll);
  }
  button(BS_PUSHBUTTON, IDCANCEL, kCancel);
  if (flags & FR_SHOWHELP) button(BS_PUSHBUTTON, pshHelp, kHelp);
  // The taller column decides the height. A plain find dialog has y = 26 and by = 40, so max(54,
  // 43) gives 54; a help button moves by to 57 and the height to 60.
  t.Header().cy = static_cast<short>(std::max<int>(y + 28, by + 3));
}

void FindDialog::Init() {
  if (fr_->Flags & FR_ENABLEHOOK) hook_ = fr_->lpfnHook;
  // The length is bounded by the buffer size, so a text that fills the buffer without a terminator
  // is not read past its end.
  std::string what(fr_->lpstrFindWhat, strnlen(fr_->lpstrFindWhat, fr_->wFindWhatLen));
  SetDlgItemTextA(dialog_, kFindEdit, what.c_str());
  if (replace_) {
    std::string with(fr_->lpstrReplaceWith, strnlen(fr_->lpstrReplaceWith, fr_->wReplaceWithLen));
    SetDlgItemTextA(dialog_, kReplaceEdit, with.c_str());
  }
  CheckDlgButton(dialog_, kWholeWordBox, (fr_->Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog_, kMatchCaseBox, (fr_->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(dialog_, kUpButton, kDownButton, (fr_->Flags & FR_DOWN) ? kDownButton : kUpButton);
  // Sets the buttons for the starting text, which may be empty.
  EnableButtons();
  CenterOver(dialog_, GetAncestor(fr_->hwndOwner, GA_ROOT));
  // WM_NEXTDLGCTL rather than SetFocus, so that the dialog manager also keeps its default button
  // right.
  SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog_, kFindEdit)), TRUE);
}

// Nothing can be looked for without a text.
void FindDialog::EnableButtons() {
  BOOL some = GetWindowTextLengthA(GetDlgItem(dialog_, kFindEdit)) > 0;
  // The find dialog has no replace buttons, hence the test for a null handle.
  for (int id : {IDOK, kReplaceButton, kReplaceAllButton})
    if (HWND b = GetDlgItem(dialog_, id)) EnableWindow(b, some);
}

// Brings the record up to date before sending, since the owner reads it while handling the
// message. The texts are left alone on FR_DIALOGTERM, so closing the dialog does not overwrite the
// last ones sent.
void FindDialog::Notify(DWORD request) {
  if (request != FR_DIALOGTERM) {
    lstrcpynA(fr_->lpstrFindWhat, ItemText(dialog_, kFindEdit).c_str(), fr_->wFindWhatLen);
    if (replace_) lstrcpynA(fr_->lpstrReplaceWith, ItemText(dialog_, kReplaceEdit).c_str(), fr_->wReplaceWithLen);
  }
  DWORD flags = fr_->Flags & ~(kRequests | FR_WHOLEWORD | FR_MATCHCASE);
  if (IsDlgButtonChecked(dialog_, kWholeWordBox) == BST_CHECKED) flags |= FR_WHOLEWORD;
  if (IsDlgButtonChecked(dialog_, kMatchCaseBox) == BST_CHECKED) flags |= FR_MATCHCASE;
  // Without a direction group FR_DOWN keeps the value the caller gave it.
  if (GetDlgItem(dialog_, kDownButton)) {
    flags &= ~FR_DOWN;
    if (IsDlgButtonChecked(dialog_, kDownButton) == BST_CHECKED) flags |= FR_DOWN;
  }
  fr_->Flags = flags | request;
  // SendMessage returns only after the owner is done, and by then this object may be deleted; no
  // member may be used after this line.
  SendMessageA(fr_->hwndOwner, message_, 0, reinterpret_cast<LPARAM>(fr_));
}

bool FindDialog::Command(WORD id, WORD code) {
  // The owner may destroy the dialog, and with it this object, while it is notified.
  HWND dialog = dialog_;
  switch (id) {
    case kFindEdit:
      if (code == EN_CHANGE) EnableButtons();
      return true;
    case IDOK:
      // The button's enabled state stands for "there is a text", so IDOK without one is swallowed.
      if (IsWindowEnabled(GetDlgItem(dialog, IDOK))) Notify(FR_FINDNEXT);
      return true;
    case kReplaceButton:
      if (code == BN_CLICKED) Notify(FR_REPLACE);
      return true;
    case kReplaceAllButton:
      if (code == BN_CLICKED) Notify(FR_REPLACEALL);
      return true;
    case IDCANCEL: {
      // Read before Notify, because fr_ can no longer be relied on afterwards.
      HWND owner = fr_->hwndOwner;
      Notify(FR_DIALOGTERM);
      // The owner has already destroyed the dialog, so there is nothing left to close.
      if (!IsWindow(dialog)) return true;
      // The owner takes the activation back, as it does from a dialog box that ends.
      HWND top = GetAncestor(owner, GA_ROOT);
      if (GetActiveWindow() == dialog && IsWindowVisible(top) && IsWindowEnabled(top)) SetActiveWindow(top);
      DestroyWindow(dialog);
      return true;
    }
    case pshHelp:
      SendMessageA(fr_->hwndOwner, RegisterWindowMessageA(HELPMSGSTRINGA), reinterpret_cast<WPARAM>(dialog),
                   reinterpret_cast<LPARAM>(fr_));
      return true;
  }
  return false;
}

INT_PTR CALLBACK FindDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FindDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<FindDialog*>(lParam);
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    self->dialog_ = dialog;
    self->Init();
    // The hook gets the caller's record in lParam here, not the object pointer. FALSE keeps the
    // focus that Init has set.
    return self->hook_ ? static_cast<INT_PTR>(self->hook_(dialog, msg, wParam, reinterpret_cast<LPARAM>(self->fr_)))
                       : FALSE;
  }
  if (!self) return FALSE;
  // The last message a window gets. Until created_ is set the unique_ptr in Create still owns the
  // object, so deleting it here when creation breaks off would free it twice.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
    if (self->created_) delete self;
    else self->dialog_ = nullptr;
    return FALSE;
  }
  if (self->hook_ && self->hook_(dialog, msg, wParam, lParam)) return TRUE;
  if (msg == WM_COMMAND) return self->Command(LOWORD(wParam), HIWORD(wParam));
  return FALSE;
}

HWND FindDialog::Create(FINDREPLACEA* fr, bool replace) {
  auto fail = [](DWORD error) -> HWND {
    SetError(error);
    return nullptr;
  };
  if (!fr) return fail(CDERR_INITIALIZATION);
  if (fr->lStructSize != sizeof(FINDREPLACEA)) return fail(CDERR_STRUCTSIZE);
  // An owner is required, because every request is sent to it.
  if (!IsWindow(fr->hwndOwner)) return fail(CDERR_DIALOGFAILURE);
  if (!fr->lpstrFindWhat || fr->wFindWhatLen == 0) return fail(FRERR_BUFFERLENGTHZERO);
  if (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen == 0)) return fail(FRERR_BUFFERLENGTHZERO);
  if ((fr->Flags & FR_ENABLEHOOK) && !fr->lpfnHook) return fail(CDERR_NOHOOK);
  SetError(0);
  std::unique_ptr<FindDialog> self(new FindDialog(fr, replace));
  self->message_ = RegisterWindowMessageA(FINDMSGSTRINGA);
  // WS_VISIBLE is needed because a modeless dialog is not shown otherwise. The height of 60 is a
  // placeholder that Layout replaces.
  CommonDialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE, 284, 60,
                         replace ? kReplaceTitle : kFindTitle);
  self->Layout(t);
  HWND dialog = CreateDialogIndirectParamA(nullptr, t.Get(), fr->hwndOwner, Proc, reinterpret_cast<LPARAM>(self.get()));
  if (!dialog) return fail(CDERR_DIALOGFAILURE);
  // From here the window owns the object and deletes it when it goes.
  self->created_ = true;
  self.release();
  return dialog;
}

}  // namespace commdlg

// Both entry points return as soon as the window exists; the caller's message loop has to pass
// messages through IsDialogMessage for the dialog keys to work.
HWND FindTextA(LPFINDREPLACEA fr) { return commdlg::FindDialog::Create(fr, false); }

HWND ReplaceTextA(LPFINDREPLACEA fr) { return commdlg::FindDialog::Create(fr, true); }
