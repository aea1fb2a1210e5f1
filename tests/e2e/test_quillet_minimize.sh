#!/usr/bin/env bash
# Minimizing the real program on a private X server. Without a window manager the
# window stays on the screen as a caption bar at the bottom left, and a double click on
# it or its restore button brings it back; with a window manager it is iconified
# through the manager, which brings it back.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

# geometry_is X Y WIDTH HEIGHT: where the program's window is now.
geometry_is() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null)" || return 1
  [ "$X $Y $WIDTH $HEIGHT" = "$*" ]
}

size_is() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null)" || return 1
  [ "$WIDTH $HEIGHT" = "$*" ]
}

viewable() { xwininfo -id "$WID" 2>/dev/null | grep -q 'IsViewable'; }
hidden() { ! viewable; }
iconic() { xprop -id "$WID" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }

# The caption buttons, from the right end of the caption: the frame (4), then the
# close button and the maximize button, 16 wide with gaps of 2, then the minimize one.
click_minimize() {
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  xdotool mousemove $((X + WIDTH - 48)) $((Y + 12)) click 1
}

# The bar's caption colour is the inactive one, as the window lost the activation.
bar_drawn() {
  local grey
  grey=$(import -window "$WID" -depth 8 ppm:- 2>/dev/null | PYTHONPATH="$E2E_DIR" python3 -m ppm colour 128 128 128) ||
    return 1
  [ "$grey" -gt $((160 * 24 / 3)) ]
}

minimized_on_desktop() {
  $QLT write "$E2E_TMP/bar.qlt" one
  start_quillet "$E2E_TMP/bar.qlt"
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  local normal="$X $Y $WIDTH $HEIGHT"
  local screen_height
  screen_height=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
  local bar="0 $((screen_height - 24)) 160 24"
  click_minimize
  wait_until 20 geometry_is $bar || fail "not a caption bar at the bottom left: $(xdotool getwindowgeometry "$WID")"
  viewable || fail "the minimized window is not on the screen"
  wait_until 10 bar_drawn || { screenshot minimized_bar; fail "the caption bar is not drawn"; }
  # A double click on its caption restores it.
  xdotool mousemove 70 $((screen_height - 12)) click --repeat 2 --delay 80 1
  wait_until 20 geometry_is $normal || fail "a double click did not restore it: $(xdotool getwindowgeometry "$WID")"
  click_minimize
  wait_until 20 geometry_is $bar || fail "minimized again, it is not where it was"
  # So does its restore button, the first of the three at its right end.
  xdotool mousemove 113 $((screen_height - 13)) click 1
  wait_until 20 geometry_is $normal || fail "the restore button did not restore it"
}

iconified_by_manager() {
  start_quillet "$E2E_TMP/bar.qlt"
  local X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  local size="$WIDTH $HEIGHT"
  click_minimize
  wait_until 20 hidden || fail "the window manager did not take the window away"
  wait_until 10 iconic || fail "the window is not iconic: $(xprop -id "$WID" WM_STATE)"
  xdotool windowactivate "$WID"
  wait_until 20 viewable || fail "the window manager did not bring it back"
  wait_until 20 size_is $size || fail "back at another size: $(xdotool getwindowgeometry "$WID")"
}

start_xvfb || exit 1
run_case "without a window manager a minimized window is a caption bar that restores" minimized_on_desktop
start_wm || exit 1
run_case "with a window manager a minimized window is iconified through it" iconified_by_manager
cases_summary
