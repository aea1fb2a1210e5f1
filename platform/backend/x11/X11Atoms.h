// The atoms the backend uses, interned in one round trip.
#pragma once

#include "backend/x11/X11Xlib.h"

namespace backend {

struct X11Atoms {
  Atom CLIPBOARD, TARGETS, TIMESTAMP, MULTIPLE, ATOM_PAIR, INCR, UTF8_STRING, TEXT_PLAIN_UTF8,
      TEXT, COMPOUND_TEXT, SAVE_TARGETS, CLIPBOARD_MANAGER, NULL_, INTEGER, PASSWORD_HINT;
  // Where an owner puts its target list and the text, on the window of one read.
  Atom QUILLET_TARGETS, QUILLET_TEXT, QUILLET_TIME;
  // Drag and drop (XDND), and the types dragged.
  Atom XdndAware, XdndProxy, XdndEnter, XdndPosition, XdndStatus, XdndLeave, XdndDrop,
      XdndFinished, XdndSelection, XdndTypeList, XdndActionCopy, XdndActionMove,
      XdndActionLink, XdndActionPrivate, TEXT_PLAIN, URI_LIST, DELETE;
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE, WM_CHANGE_STATE, WM_S0;
  Atom MOTIF_WM_HINTS, NET_SUPPORTING_WM_CHECK, NET_WM_NAME, NET_WM_ICON_NAME, NET_WM_ICON,
      NET_WM_PID, NET_WM_STATE, NET_WM_STATE_ABOVE, NET_WM_STATE_HIDDEN,
      NET_WM_STATE_SKIP_TASKBAR, NET_ACTIVE_WINDOW,
      NET_WM_USER_TIME, NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL,
      NET_WM_WINDOW_TYPE_UTILITY, NET_WM_WINDOW_TYPE_POPUP_MENU;

  void Intern(Display* dpy, int screen);
};

}  // namespace backend
