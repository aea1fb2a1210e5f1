#!/usr/bin/env bash
# The tray icon as a StatusNotifierItem: with a watcher on the session bus (the tests'
# own, sni_watcher.py) minimizing registers the item with its Id, tip and pictures;
# ContextMenu opens the tray menu, Activate brings the window back and the item goes;
# a watcher that restarts gets the item again, and one that goes hands the icon to the
# XEmbed tray.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"

start_xvfb
start_wm
source "$(dirname "$0")/tray_lib.sh"
start_session_bus
start_watcher

item() { grep '^registered ' "$E2E_TMP/watcher.log" | tail -n1 | awk '{print $2}'; }
registered_again() { [ "$(registrations)" -gt "$1" ]; }
unregistered() { grep -q "^unregistered $1\$" "$E2E_TMP/watcher.log"; }
call() {
  local method=$1
  shift
  dbus-send --session --print-reply --dest="$(item)" /StatusNotifierItem "org.kde.StatusNotifierItem.$method" "$@" >/dev/null
}

start_quillet
eval "$(xdotool getwindowgeometry --shell "$WID")"
before="$X,$Y ${WIDTH}x$HEIGHT"

echo "== minimizing registers the item and hides the window"
start=$(now_ms)
xdotool windowminimize "$WID"
until registered_again 0; do
  if [ $(( $(now_ms) - start )) -ge 10000 ]; then echo "no item registered" >&2; cat "$E2E_TMP/watcher.err" >&2; exit 1; fi
  sleep 0.01
done
echo "item registered and read $(( $(now_ms) - start )) ms after the minimize request"
grep '^registered ' "$E2E_TMP/watcher.log"
grep -q "^registered org.kde.StatusNotifierItem-$QPID-[0-9]* id=Quillet title=Quillet status=Active tip=Quillet pixmaps=16x16,32x32\$" \
  "$E2E_TMP/watcher.log"
wait_until 10 main_hidden

echo "== ContextMenu opens the tray menu"
xdotool mousemove 700 500
call ContextMenu int32:700 int32:500
wait_until 10 menu_shown
screenshot sni_menu
xdotool key Escape
wait_until 10 menu_gone
main_hidden

echo "== a watcher that restarts gets the item again"
kill "$WATCHER_PID"
wait "$WATCHER_PID" 2>/dev/null || true
count=$(registrations)
start_watcher
wait_until 10 registered_again "$count"
main_hidden

echo "== Activate brings the window back where it was, and the item goes"
first=$(item)
call Activate int32:0 int32:0
wait_until 10 main_visible
wait_until 10 unregistered "$first"
eval "$(xdotool getwindowgeometry --shell "$WID")"
after="$X,$Y ${WIDTH}x$HEIGHT"
echo "before $before, after $after"
[ "$before" = "$after" ]

echo "== a watcher that goes hands the icon to the XEmbed tray"
start_trayer
count=$(registrations)
xdotool windowminimize "$WID"
wait_until 10 registered_again "$count"
! icon_docked
kill "$WATCHER_PID"
wait "$WATCHER_PID" 2>/dev/null || true
wait_until 10 icon_docked
main_hidden
echo "passed"
