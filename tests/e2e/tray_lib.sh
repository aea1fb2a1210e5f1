# Helpers of the tray tests: an XEmbed tray (trayer), a private session bus with the
# tests' own StatusNotifierWatcher, the program and its windows. Source it after lib.sh.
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
icon_window() {
  local w
  for w in $(xdotool search --name '^Quillet$' 2>/dev/null); do
    xprop -id "$w" _XEMBED_INFO 2>/dev/null | grep -q '=' && { echo "$w"; return; }
  done
}
no_icon() { [ -z "$(icon_window)" ]; }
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
# The icon's tip, shown by the program: a popup of its own with the tip as its name.
tip_shown() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Quillet$' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU && return 0
  done
  return 1
}
iconic() { xprop -id "$WID" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
click_icon() {
  local icon
  icon=$(icon_window)
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) "$@"
}

# start_session_bus: a private session bus, exported as DBUS_SESSION_BUS_ADDRESS.
bus_ready() { grep -q '^unix:' "$E2E_TMP/bus"; }
start_session_bus() {
  : > "$E2E_TMP/bus"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_TMP/bus" &
  track $!
  wait_until 20 bus_ready
  export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$E2E_TMP/bus")"
}
watcher_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher | grep -q 'boolean true'
}
# start_watcher: the tests' watcher, logging to $E2E_TMP/watcher.log; sets WATCHER_PID.
start_watcher() {
  # Debian's own interpreter, which has python3-dbus and python3-gi.
  /usr/bin/python3 "$E2E_DIR/sni_watcher.py" "$E2E_TMP/watcher.log" 2>>"$E2E_TMP/watcher.err" &
  WATCHER_PID=$!
  track "$WATCHER_PID"
  wait_until 20 watcher_owned
}
# registrations: how many times an item registered so far.
registrations() { grep -c '^registered ' "$E2E_TMP/watcher.log" 2>/dev/null || true; }
