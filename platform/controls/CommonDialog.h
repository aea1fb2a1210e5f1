// What the common dialogs share: their error code, their font, placing them over their
// owner, reading their controls, and the questions they ask.
#pragma once

#include <string>

#include "win32.h"

namespace commdlg {

// The face and size every common dialog and property sheet is laid out in.
extern const char kFace[];
const WORD kPoints = 9;

// What CommDlgExtendedError answers next on this thread.
void SetError(DWORD code);

// Centres a top-level dialog over its owner (over the work area without one), kept on
// the screen.
void CenterOver(HWND dialog, HWND owner);

std::string ItemText(HWND dialog, int id);
std::string WindowText(HWND hwnd);

// A message box owned by the dialog with its caption; `format` holds one %s for `arg`.
int Ask(HWND dialog, const char* format, const std::string& arg, UINT type);

}  // namespace commdlg
