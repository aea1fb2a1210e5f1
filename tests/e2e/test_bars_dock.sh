#!/usr/bin/env bash
# A sample frame's toolbar on a real X server under openbox, moved by real mouse drags:
# dragged off the frame it floats in a tool window of its own, transient for the frame
# and captioned with the bar's title; that window's caption dragged onto the frame's
# top edge docks the bar again, and the window goes. The outline shown on the way
# leaves nothing behind. Screenshots of each state go to artifacts/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
sample="$3"

start_xvfb
start_wm

"$sample" >"$E2E_TMP/sample.log" 2>&1 &
track $!
wait_until 20 xdotool search --onlyvisible --name '^Bar Sample$'
WID=$(xdotool search --onlyvisible --name '^Bar Sample$' | head -n1)

last_bar() { grep '^bar ' "$E2E_TMP/sample.log" | tail -n1; }
bar_is() { last_bar | grep -q "^bar $1 "; }
floating_window() { xdotool search --onlyvisible --name '^Standard$' | head -n1; }
no_floating_window() { [ -z "$(xdotool search --onlyvisible --name '^Standard$' 2>/dev/null)" ]; }

echo "== docked at the top"
wait_until 20 bar_is docked
docked=$(last_bar)
echo "$docked"
read -r _ _ bx by bw bh _ cx cy <<<"$docked"
eval "$(xdotool getwindowgeometry --shell "$WID")"
client_w=$((WIDTH - 2 * (cx - X)))
# A strip of the view below the bar, which only the outline crosses.
view="$((client_w - 20))x150+$((cx + 10))+$((by + bh + 10))"
mkdir -p "$E2E_ARTIFACTS"
import -window root -crop "$view" "$E2E_TMP/view_before.png"
screenshot bars_docked

view_differs() {
  import -window root -crop "$view" "$E2E_TMP/view_now.png"
  ! compare -metric AE "$E2E_TMP/view_before.png" "$E2E_TMP/view_now.png" null: 2>/dev/null
}
view_as_before() { ! view_differs; }

echo "== dragged by its margin into the view it floats"
press_and_move $((bx + 3)) $((by + 12)) $((cx + 250)) $((cy + 180))
# The thick outline of a floating frame shows over the view while the button is held.
wait_until 10 view_differs
screenshot bars_dragging
xdotool mouseup 1
wait_until 20 bar_is floating
echo "$(last_bar)"
wait_until 10 floating_window
FWID=$(floating_window)
transient=$(xprop -id "$FWID" WM_TRANSIENT_FOR)
echo "$transient"
echo "$transient" | grep -qi "$(printf '0x%x' "$WID")"
xprop -id "$FWID" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_UTILITY
screenshot bars_floating

echo "== dragged by its caption onto the frame's top left corner it docks again"
eval "$(xdotool getwindowgeometry --shell "$FWID")"
# Held 30 pixels into the caption, the outline starts left of the client area: the bar
# docks at the start of the row, where it was.
press_and_move $((X + 30)) $((Y + 6)) $((cx + 20)) $((cy - 2))
xdotool mouseup 1
wait_until 20 bar_is docked
echo "$(last_bar)"
wait_until 10 no_floating_window
[ "$(last_bar)" = "$docked" ]
# Drawing the outline again took it away: the view is as it was.
wait_until 10 view_as_before
screenshot bars_docked_again
echo "ok"
