// The dialog manager's record of each dialog, shared by its parts. Private to
// platform/user.
#pragma once

#include "user/DialogTemplate.h"
#include "user/UserInternal.h"

namespace user {

struct DialogInfo {
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE baseUnits{};      // of the dialog's font: dialog units are a quarter and an eighth
  HWND focus = nullptr;  // the control that gets the focus back on activation
  UINT defId = 0;        // the default push button, 0 for none
  bool ended = false;
  INT_PTR result = 0;
  HWND disabledOwner = nullptr;  // what the modal loop disabled, enabled again at the end
};

// The record of a dialog, made on first use for a window that calls DefDlgProc; null
// for other windows.
DialogInfo* DialogOf(HWND hwnd);

// Base units of a font as dialogs measure them; null stands for the system font.
SIZE BaseUnitsOf(HFONT font);

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal);
// Runs a modal dialog until EndDialog, with its owner disabled; destroys it and returns
// its result.
INT_PTR RunModalDialog(HWND dialog, HWND owner, int filterCode, const char* waiter);

// Gives a control the focus as the dialog manager does: an edit's text is selected and
// the default push button's look follows the focus. In a hidden dialog the control is
// remembered and gets the focus when the dialog is activated.
void FocusDialogControl(HWND dialog, HWND control);

}  // namespace user
