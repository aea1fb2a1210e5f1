// What an MDI frame and its document windows do by default, and the keys of the
// document windows.
#include "controls/MdiClient.h"

using controls::MdiClient;

// Handles what concerns the client window and leaves the rest to DefWindowProcA, as it does with
// everything when hwndMDIClient is not an MDI client.
LRESULT DefFrameProcA(HWND hwnd, HWND hwndMDIClient, UINT msg, WPARAM wParam, LPARAM lParam) {
  MdiClient* client = MdiClient::Of(hwndMDIClient);
  if (!client) return DefWindowProcA(hwnd, msg, wParam, lParam);
  HWND active = client->Active();
  switch (msg) {
    case WM_COMMAND: {
      // An item of the window menu's list activates its child; a system command from
      // the bar (a maximized child's icon and buttons) goes to the active child.
      UINT id = LOWORD(wParam);
      // Asked before ChildById because the item's id, firstId_ + 9, is also that of the tenth
      // child.
      if (client->IsMoreWindowsId(id)) {
        client->ChooseWindow();
        return 0;
      }
      if (HWND child = client->ChildById(id)) {
        SendMessageA(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        return 0;
      }
      // System commands start at 0xF000, SC_CLOSE being 0xF060. Ids of the children are matched
      // earlier and take precedence.
      if (id >= 0xF000 && active) {
        SendMessageA(active, WM_SYSCOMMAND, wParam, lParam);
        return 0;
      }
      break;
    }
    case WM_SIZE:
      // The client fills the frame; its own WM_SIZE then refits a maximized child.
      MoveWindow(hwndMDIClient, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    case WM_SETFOCUS:
      // The client in turn hands the focus to its active child.
      SetFocus(hwndMDIClient);
      return 0;
    case WM_NCACTIVATE:
      // The active child's caption looks as active as its frame.
      if (active) SendMessageA(active, WM_NCACTIVATE, wParam, 0);
      break;
    case WM_SYSCOMMAND:
      // Alt+minus opens the active child's system menu.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == '-' && active)
        return SendMessageA(active, WM_SYSCOMMAND, wParam, lParam);
      // The low four bits of a system command are used by the system and are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
        SendMessageA(hwndMDIClient, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW);
        return 0;
      }
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Reports to the client what happens to one of its children. The client is looked up again after
// DefWindowProcA wherever it is used afterwards, because the handlers that run inside that call
// can destroy the child.
LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MdiClient* client = MdiClient::OfChild(hwnd);
  if (!client) return DefWindowProcA(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_CHILDACTIVATE:
      client->Activate(hwnd);
      return 0;
    case WM_MOUSEACTIVATE: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT && (client = MdiClient::OfChild(hwnd))) client->Activate(hwnd);
      return r;
    }
    case WM_SETFOCUS:
      if (client->Active() != hwnd) client->Activate(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    // The defaults are filled in first; ChildMinMaxInfo then replaces the maximized place and size
    // and raises the track size where needed.
    case WM_GETMINMAXINFO:
      DefWindowProcA(hwnd, msg, wParam, lParam);
      client->ChildMinMaxInfo(hwnd, reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SIZE: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      if ((client = MdiClient::OfChild(hwnd))) client->ChildSized(hwnd, wParam);
      return r;
    }
    case WM_SHOWWINDOW:
      // A child about to hide leaves the active place to the next one.
      if (!wParam && client->Active() == hwnd)
        SendMessageA(client->Handle(), WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), 0);
      break;
    case WM_SETTEXT:
    case WM_WINDOWPOSCHANGED: {
      // The default runs first, so the menu is rebuilt from the new title or visibility. Plain
      // moves and size changes do not rebuild it.
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      bool listed = msg == WM_SETTEXT ||
                    (reinterpret_cast<WINDOWPOS*>(lParam)->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
      if (listed && (client = MdiClient::OfChild(hwnd))) client->ChildChanged();
      return r;
    }
    case WM_CLOSE:
      // Closing goes through the client, which activates a successor before the window is
      // destroyed.
      SendMessageA(client->Handle(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
      return 0;
    case WM_DESTROY:
      // Catches a child destroyed directly with DestroyWindow; after WM_MDIDESTROY it has left the
      // list and nothing more happens.
      client->ChildGone(hwnd);
      break;
    case WM_MENUCHAR:
      return SendMessageA(client->Frame(), msg, wParam, lParam);
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
          SendMessageA(client->Handle(), WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd),
                       (wParam & 0xFFF0) == SC_PREVWINDOW);
          return 0;
        // A space as the key makes the default procedure open this window's own system menu. The
        // frame sends Alt+minus back to the active child, so it must end here and not go to the
        // frame again.
        case SC_KEYMENU:
          // Alt+minus is the child's own system menu; other keys open the frame's menus.
          if (lParam == '-') return DefWindowProcA(hwnd, msg, wParam, ' ');
          return SendMessageA(client->Frame(), msg, wParam, lParam);
      }
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// TRUE means the key has been used and the caller should not translate or dispatch it. Ctrl must
// be down and Alt up: Ctrl+F4 closes the active child, Ctrl+F6 goes to the next and Ctrl+Shift+F6
// to the previous one.
BOOL TranslateMDISysAccel(HWND hwndClient, LPMSG msg) {
  MdiClient* client = MdiClient::Of(hwndClient);
  if (!client || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  HWND active = client->Active();
  if (!active || !IsWindowEnabled(active)) return FALSE;
  if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return FALSE;
  WPARAM command = 0;
  if (msg->wParam == VK_F4) command = SC_CLOSE;
  else if (msg->wParam == VK_F6) command = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
  if (!command) return FALSE;
  // Sent to the child rather than the client, so the child's own procedure can handle or refuse
  // the command.
  SendMessageA(active, WM_SYSCOMMAND, command, 0);
  return TRUE;
}

// The parent is the client window, not the frame. The record can be on the stack because
// SendMessageA returns after the child has been created.
HWND CreateMDIWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                      HWND parent, HINSTANCE instance, LPARAM lParam) {
  MDICREATESTRUCTA mcs{className, windowName, instance, x, y, width, height, style, lParam};
  return reinterpret_cast<HWND>(SendMessageA(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
