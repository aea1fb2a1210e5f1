// The window menu lists nine children; its last item opens a dialog listing them all.
#include "controls/CommonDialogTemplate.h"
#include "controls/MdiClient.h"

namespace controls {
namespace {

const int kList = 100;

// Lives on ChooseWindow's stack, which outlasts the modal dialog. The list box rows follow the
// order of children, so a row number is an index into it.
struct Choice {
  MdiClient* client;
  std::vector<HWND> children;
  HWND chosen = nullptr;
};

INT_PTR CALLBACK ChooseProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores the pointer passed to the dialog.
  auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      choice = reinterpret_cast<Choice*>(lParam);
      HWND list = GetDlgItem(dialog, kList);
      // The first row is selected if the active child is not among those listed.
      int active = 0;
      for (size_t i = 0; i < choice->children.size(); ++i) {
        char title[256];
        GetWindowTextA(choice->children[i], title, sizeof title);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
        if (choice->children[i] == choice->client->Active()) active = static_cast<int>(i);
      }
      SendMessageA(list, LB_SETCURSEL, active, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      bool chosen = LOWORD(wParam) == IDOK || (LOWORD(wParam) == kList && HIWORD(wParam) == LBN_DBLCLK);
      if (chosen) {
        LRESULT sel = SendDlgItemMessageA(dialog, kList, LB_GETCURSEL, 0, 0);
        // With no selection LB_GETCURSEL returns a negative value and chosen stays null, so OK
        // then changes nothing.
        if (sel >= 0 && static_cast<size_t>(sel) < choice->children.size()) choice->chosen = choice->children[sel];
        EndDialog(dialog, IDOK);
      } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// Copies the visible children, lets the user pick one, and activates it after the dialog has
// closed.
void MdiClient::ChooseWindow() {
  Choice choice{this, {}};
  for (HWND child : children_)
    if (IsWindow(child) && IsWindowVisible(child)) choice.children.push_back(child);
  commdlg::CommonDialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | WS_VISIBLE, 180,
                                  120, "ウィンドウの選択");
  t.Add(0, 7, 7, 100, 8, static_cast<DWORD>(-1), "STATIC", "ウィンドウ(&W):");
  // Has no LBS_SORT: sorted rows would no longer match the indexes of choice.children.
  t.Add(WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 7, 18, 112, 95, kList, "LISTBOX", "");
  t.Add(WS_TABSTOP | BS_DEFPUSHBUTTON, 126, 18, 47, 14, IDOK, "BUTTON", "OK");
  t.Add(WS_TABSTOP | BS_PUSHBUTTON, 126, 36, 47, 14, IDCANCEL, "BUTTON", "キャンセル");
  DialogBoxIndirectParamA(nullptr, t.Get(), GetAncestor(hwnd_, GA_ROOT), ChooseProc, reinterpret_cast<LPARAM>(&choice));
  // The dialog runs its own message loop, during which the chosen child may have been destroyed. A
  // minimized one is restored before it is activated.
  if (choice.chosen && IsWindow(choice.chosen)) {
    if (IsIconic(choice.chosen)) ShowWindow(choice.chosen, SW_RESTORE);
    Activate(choice.chosen);
  }
}

}  // namespace controls
