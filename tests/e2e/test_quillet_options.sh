#!/usr/bin/env bash
# The options sheet of the real program on a private X server, first on a bare server,
# then with a window manager: the View page stays drawn when always on top is ticked
# and applied, and while the sheet is up the main window takes no clicks and the
# keyboard stays with the sheet.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

sheet_window() { xdotool search --onlyvisible --name '^ｵﾌﾟｼｮﾝ$' 2>/dev/null | head -n1; }
sheet_up() { [ -n "$(sheet_window)" ]; }
sheet_gone() { ! sheet_up; }

# open_options: Edit, Options; sets SID.
open_options() {
  keys alt+e
  keys o
  wait_until 20 sheet_up || fail "the options sheet did not open"
  SID=$(sheet_window)
}

# page_ink: the dark pixels of the sheet's page, between the tabs and the buttons.
page_ink() {
  import -window "$SID" -depth 8 ppm:- 2>/dev/null | PYTHONPATH="$E2E_DIR" python3 -m ppm dark 5 27 95 70
}

# ink_settled: the page shows text, the same in two shots; sets INK.
ink_settled() {
  local a b
  a=$(page_ink) && b=$(page_ink) || return 1
  [ "$a" -gt 100 ] && [ "$a" -eq "$b" ] || return 1
  INK=$a
}

ink_kept() {
  INK_NOW=$(page_ink) || return 1
  [ "$INK_NOW" -ge "$1" ]
}

settings_applied() { grep -q '^SnapSize=' "$E2E_INI"; }

page_stays_drawn() {
  rm -f "$E2E_INI"
  start_quillet "$E2E_TMP/drawn.qlt"
  open_options
  # The View page, then the focus back on the tabs: ticking a box takes it from them.
  xdotool key ctrl+Tab
  xdotool key shift+Tab
  wait_until 20 ink_settled || fail "the View page is blank with the focus on the tabs"
  local before=$INK
  echo "page ink before: $before"
  # Through the page to always on top, ticked, then Apply.
  xdotool key Tab Tab Tab Tab space
  xdotool key alt+a
  wait_until 20 settings_applied || fail "Apply wrote no settings"
  if ! wait_until 10 ink_kept "$before"; then
    screenshot options_page_blank
    fail "the page lost its drawing: $INK_NOW dark pixels, $before before"
  fi
  echo "page ink after Apply: $INK_NOW"
  if wm_running; then
    xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the main window is not on top"
  fi
  xdotool key Escape
  wait_until 20 sheet_gone || fail "Escape did not close the sheet"
}

clipboard_holds() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

owner_blocked() {
  $QLT write "$E2E_TMP/blocked.qlt" alpha beta
  start_quillet "$E2E_TMP/blocked.qlt"
  # Capture paused, so that the clipboard's text stays off the list.
  keys ctrl+t
  copy_xclip "zulu"
  wait_until 10 clipboard_holds zulu
  open_options
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  # The list's first row: below the frame (4), the caption (19), the menu bar (19), the
  # toolbar (27) and the list's edge (2).
  local row_x=$((X + 60)) row_y=$((Y + 4 + 19 + 19 + 27 + 2 + 5))
  # A double click on a row puts its text on the clipboard, unless the sheet is up.
  xdotool mousemove "$row_x" "$row_y" click --repeat 2 --delay 80 1
  xdotool key Escape
  wait_until 20 sheet_gone || fail "the keyboard left the sheet after a click on the main window"
  clipboard_holds zulu || fail "the click reached the list behind the sheet"
  xdotool mousemove "$row_x" "$row_y" click --repeat 2 --delay 80 1
  wait_until 10 clipboard_holds alpha || fail "the double click on the first row did nothing"
}

run_all() {
  run_case "the View page stays drawn when always on top is applied ($1)" page_stays_drawn
  run_case "the sheet keeps the main window from input ($1)" owner_blocked
}

start_xvfb || exit 1
$QLT write "$E2E_TMP/drawn.qlt" one two
run_all "bare server"
start_wm || exit 1
run_all "with openbox"
cases_summary
