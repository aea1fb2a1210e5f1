#!/usr/bin/env bash
# The tray icon on X under a window manager: minimizing docks the icon into trayer's
# XEmbed tray and hides the window; a right click on the icon opens the tray menu, a
# double click brings the window back where it was; a tray that restarts gets the icon
# back; without a tray a minimized window stays with the window manager.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"

start_xvfb
start_wm

# start_trayer: a tray at the bottom right; waits until it owns the tray selection.
start_trayer() {
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    >"$E2E_TMP/trayer.log" 2>&1 &
  TPID=$!
  track "$TPID"
  wait_until 20 tray_selection_owned
}
tray_selection_owned() { python3 - <<'EOF'
import ctypes, os, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x.XOpenDisplay(None)
sys.exit(0 if x.XGetSelectionOwner(d, x.XInternAtom(d, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
EOF
}

start_quillet() {
  "$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track "$QPID"
  wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
}
main_visible() { xdotool search --onlyvisible --name ' - Quillet$' >/dev/null 2>&1; }
main_hidden() { ! main_visible; }
# The icon window carries the tip as its name; docked, its parent is the tray's.
icon_window() { xdotool search --name '^Quillet$' 2>/dev/null | head -n1; }
icon_docked() {
  local icon
  icon=$(icon_window)
  [ -n "$icon" ] || return 1
  xwininfo -id "$icon" -tree 2>/dev/null | grep 'Parent window id' | grep -vq 'root window'
}
# A popup menu of ours on screen.
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --classname quillet 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
  done
  return 1
}
menu_gone() { ! menu_shown; }
iconic() { xprop -id "$WID" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
click_icon() {
  local icon
  icon=$(icon_window)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) "$@"
}

start_trayer
start_quillet
eval "$(xdotool getwindowgeometry --shell "$WID")"
before="$X,$Y ${WIDTH}x$HEIGHT"

echo "== minimizing docks the icon and hides the window"
start=$(now_ms)
xdotool windowminimize "$WID"
until icon_docked; do
  if [ $(( $(now_ms) - start )) -ge 10000 ]; then echo "the icon was not docked" >&2; exit 1; fi
  sleep 0.01
done
echo "icon docked $(( $(now_ms) - start )) ms after the minimize request"
wait_until 10 main_hidden
screenshot tray_icon

echo "== a right click on the icon opens the tray menu"
click_icon click 3
wait_until 10 menu_shown
screenshot tray_menu
# A click elsewhere closes it, choosing nothing; so does Escape, the keys going to the
# menu though no window of the program has the focus.
xdotool mousemove 100 100 click 1
wait_until 10 menu_gone
click_icon click 3
wait_until 10 menu_shown
xdotool key Escape
wait_until 10 menu_gone
main_hidden

echo "== a restarted tray gets the icon back"
kill "$TPID"
wait "$TPID" 2>/dev/null || true
wait_until 10 bash -c '! xdotool search --name "^Quillet$" >/dev/null 2>&1'
start_trayer
wait_until 10 icon_docked
main_hidden

echo "== a double click brings the window back where it was"
click_icon click --repeat 2 --delay 80 1
wait_until 10 main_visible
wait_until 10 bash -c '! xdotool search --name "^Quillet$" >/dev/null 2>&1'
eval "$(xdotool getwindowgeometry --shell "$WID")"
after="$X,$Y ${WIDTH}x$HEIGHT"
echo "before $before, after $after"
[ "$before" = "$after" ]

echo "== without a tray a minimized window stays with the window manager"
kill "$TPID"
wait "$TPID" 2>/dev/null || true
xdotool windowminimize "$WID"
wait_until 10 iconic
# Give the program the time it took to dock the icon above: it must not hide the window.
sleep 0.5
iconic
[ -z "$(icon_window)" ]
xdotool windowactivate --sync "$WID"
wait_until 10 main_visible
echo "passed"
