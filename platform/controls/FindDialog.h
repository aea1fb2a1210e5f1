// The modeless find and replace dialogs: each request goes to the owner as the
// registered FINDMSGSTRING message carrying the caller's FINDREPLACE record.
#pragma once

#include "controls/commdlgapi.h"
#include "win32.h"

namespace commdlg {

class CommonDialogTemplate;

class FindDialog {
 public:
  // Creates the dialog, or returns null with the extended error set. The object lives
  // as long as its window.
  static HWND Create(FINDREPLACEA* fr, bool replace);

 private:
  FindDialog(FINDREPLACEA* fr, bool replace);
  static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  void Layout(CommonDialogTemplate& t) const;
  void Init();
  bool Command(WORD id, WORD code);
  void EnableButtons();
  void Notify(DWORD request);

  FINDREPLACEA* fr_;
  bool replace_;
  HWND dialog_ = nullptr;
  LPFRHOOKPROC hook_ = nullptr;
  UINT message_ = 0;
  bool created_ = false;  // the window owns the object once creation is done
};

}  // namespace commdlg
