/*
 * Fills the members of X11Atoms with the numbers the X server gives their names. A table pairs a
 * member's address with its name; the names go out in one array, the numbers come back in another,
 * and the shared index joins them again. A new atom therefore needs both a member in the header
 * and a row here, as a member without a row keeps whatever value it had.
 */
#include "backend/x11/X11Atoms.h"

#include <string>

namespace backend {

// The struct gives its members no initial values, so this has to run before any of them is read.
void X11Atoms::Intern(Display* dpy, int screen) {
  // The selection is named after the screen: screen 1 gives "WM_S1", though the member is still
  // WM_S0. The table holds just a pointer into this string, so it must live until the names are
  // interned.
  std::string wmSelection = "WM_S" + std::to_string(screen);
  // Ties a member to its name for the length of this call.
  struct Entry {
    Atom* atom;
    const char* name;
  } entries[] = {
      {&CLIPBOARD, "CLIPBOARD"},
      {&TARGETS, "TARGETS"},
      {&TIMESTAMP, "TIMESTAMP"},
      {&MULTIPLE, "MULTIPLE"},
      {&ATOM_PAIR, "ATOM_PAIR"},
      {&INCR, "INCR"},
      {&UTF8_STRING, "UTF8_STRING"},
      {&TEXT_PLAIN_UTF8, "text/plain;charset=utf-8"},
      {&TEXT, "TEXT"},
      {&COMPOUND_TEXT, "COMPOUND_TEXT"},
      {&SAVE_TARGETS, "SAVE_TARGETS"},
      {&CLIPBOARD_MANAGER, "CLIPBOARD_MANAGER"},
      {&NULL_, "NULL"},
      {&INTEGER, "INTEGER"},
      {&PASSWORD_HINT, "x-kde-passwordManagerHint"},
      {&QUILLET_TARGETS, "QUILLET_TARGETS"},
      {&QUILLET_TEXT, "QUILLET_TEXT"},
      {&QUILLET_TIME, "QUILLET_TIME"},
      {&XdndAware, "XdndAware"},
      {&XdndProxy, "XdndProxy"},
      {&XdndEnter, "XdndEnter"},
      {&XdndPosition, "XdndPosition"},
      {&XdndStatus, "XdndStatus"},
      {&XdndLeave, "XdndLeave"},
      {&XdndDrop, "XdndDrop"},
      {&XdndFinished, "XdndFinished"},
      {&XdndSelection, "XdndSelection"},
      {&XdndTypeList, "XdndTypeList"},
      {&XdndActionCopy, "XdndActionCopy"},
      {&XdndActionMove, "XdndActionMove"},
      {&XdndActionLink, "XdndActionLink"},
      {&XdndActionPrivate, "XdndActionPrivate"},
      {&TEXT_PLAIN, "text/plain"},
      {&URI_LIST, "text/uri-list"},
      {&DELETE, "DELETE"},
      {&WM_PROTOCOLS, "WM_PROTOCOLS"},
      {&WM_DELETE_WINDOW, "WM_DELETE_WINDOW"},
      {&WM_STATE, "WM_STATE"},
      {&WM_CHANGE_STATE, "WM_CHANGE_STATE"},
      {&WM_S0, wmSelection.c_str()},
      {&MOTIF_WM_HINTS, "_MOTIF_WM_HINTS"},
      {&NET_SUPPORTING_WM_CHECK, "_NET_SUPPORTING_WM_CHECK"},
      {&NET_WM_NAME, "_NET_WM_NAME"},
      {&NET_WM_ICON_NAME, "_NET_WM_ICON_NAME"},
      {&NET_WM_ICON, "_NET_WM_ICON"},
      {&NET_WM_PID, "_NET_WM_PID"},
      {&NET_WM_STATE, "_NET_WM_STATE"},
      {&NET_WM_STATE_ABOVE, "_NET_WM_STATE_ABOVE"},
      {&NET_WM_STATE_HIDDEN, "_NET_WM_STATE_HIDDEN"},
      {&NET_WM_STATE_SKIP_TASKBAR, "_NET_WM_STATE_SKIP_TASKBAR"},
      {&NET_ACTIVE_WINDOW, "_NET_ACTIVE_WINDOW"},
      {&NET_WM_USER_TIME, "_NET_WM_USER_TIME"},
      {&NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE"},
      {&NET_WM_WINDOW_TYPE_NORMAL, "_NET_WM_WINDOW_TYPE_NORMAL"},
      {&NET_WM_WINDOW_TYPE_UTILITY, "_NET_WM_WINDOW_TYPE_UTILITY"},
      {&NET_WM_WINDOW_TYPE_POPUP_MENU, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
  };
  constexpr int n = sizeof(entries) / sizeof(entries[0]);
  char* names[n];
  Atom atoms[n];
  // XInternAtoms takes non-const pointers but does not write to the names, hence the cast.
  for (int i = 0; i < n; ++i) names[i] = const_cast<char*>(entries[i].name);
  // False makes the server create a name it does not know yet, instead of answering None for it.
  XInternAtoms(dpy, names, n, False, atoms);
  for (int i = 0; i < n; ++i) *entries[i].atom = atoms[i];
}

}  // namespace backend
