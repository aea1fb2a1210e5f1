#!/usr/bin/env bash
# The tray icon on X under a window manager: minimizing docks the icon into trayer's
# XEmbed tray and hides the window; a right click on the icon opens the tray menu, a
# double click brings the window back where it was; a tray that restarts gets the icon
# back; without a tray a minimized window stays with the window manager. The icon's
# tip is the program's own, since trayer shows none.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"

start_xvfb
start_wm
source "$(dirname "$0")/tray_lib.sh"
# A session bus without a StatusNotifierWatcher: the icon goes to the XEmbed tray.
start_session_bus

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

echo "== the pointer resting on the icon shows its tip"
click_icon
wait_until 10 tip_shown
screenshot tray_tip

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
wait_until 10 no_icon
start_trayer
wait_until 10 icon_docked
main_hidden

echo "== a double click brings the window back where it was"
click_icon click --repeat 2 --delay 80 1
wait_until 10 main_visible
wait_until 10 no_icon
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
no_icon
xdotool windowactivate --sync "$WID"
wait_until 10 main_visible
echo "passed"
