#!/usr/bin/env bash
# The real program's menu bar on a private X server under openbox, driven with real keys
# and mouse drags: it sits in a row of its own above the toolbar in place of the frame's
# own menu; Alt+F opens the File menu below its title; Alt, Right, Down opens the Edit
# menu; Esc twice leaves the bar and the keys reach the list again; its titles are drawn
# in the Japanese menu font; dragged by its gripper it docks at the left side in a
# column, floats in a window titled "ﾒﾆｭｰ ﾊﾞｰ", and docks at the top again. Screenshots
# of each state go to artifacts/.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

MB="python3 $E2E_DIR/menubar.py"

shot() { import -window root "$E2E_TMP/now.png" 2>/dev/null; }
# frame_geometry: the main window's X, Y, WIDTH and HEIGHT.
frame_geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }
# grippers: the grippers inside the main window now, one a line.
grippers() { shot && $MB grippers "$E2E_TMP/now.png" "$X" "$Y" "$WIDTH" "$HEIGHT"; }
# vertical_grippers: the vertical grippers (bars docked at the top), top to bottom.
vertical_grippers() { grippers | awk '$1 == "v"' | sort -n -k3; }
horizontal_grippers() { grippers | awk '$1 == "h"' | sort -n -k2; }
# popups: "X Y WIDTH HEIGHT" of each popup menu window of the program on show.
popups() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q POPUP_MENU || continue
    (eval "$(xdotool getwindowgeometry --shell "$w")" && echo "$X $Y $WIDTH $HEIGHT")
  done
}
popup_open() { popups | grep -q .; }
popup_closed() { ! popup_open; }

# drag X Y X1 Y1: the left button pressed at X Y, moved to X1 Y1 and let go there.
drag() {
  press_and_move "$@"
  xdotool mouseup 1
}

clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
floating_window() { xdotool search --onlyvisible --name '^ﾒﾆｭｰ ﾊﾞｰ$' 2>/dev/null | head -n1; }
is_floating() { [ -n "$(floating_window)" ]; }
not_floating() { [ -z "$(floating_window)" ]; }

# The menu bar's gripper in the top row: "X TOP BOTTOM", and the toolbar's below it.
read_rows() {
  frame_geometry
  local rows
  rows=$(vertical_grippers)
  [ "$(echo "$rows" | grep -c .)" -ge 2 ] || return 1
  read -r _ MX MTOP MBOTTOM < <(echo "$rows" | sed -n 1p)
  read -r _ TX TTOP TBOTTOM < <(echo "$rows" | sed -n 2p)
}

test_menu_bar() {
  start_quillet "$(fresh_history bar alpha beta gamma)"
  frame_geometry
  echo "== the menu bar has the top row, the toolbar the next"
  wait_until 10 read_rows
  echo "menu bar gripper at $MX, $MTOP..$MBOTTOM; toolbar's at $TX, $TTOP..$TBOTTOM"
  [ "$TTOP" -gt "$MBOTTOM" ] || fail "the toolbar is not below the menu bar"
  [ "$MX" -eq "$TX" ] || fail "the rows do not start alike"
  # Right below the caption: the frame shows no menu of its own above the bar.
  [ $((MTOP - Y)) -le 30 ] || fail "something lies between the caption and the menu bar"
  screenshot quillet_menubar_docked

  echo "== Alt+F opens the File menu below its title"
  keys alt+f
  wait_until 10 popup_open
  read -r FLEFT FTOP _ < <(popups)
  screenshot quillet_menubar_file
  echo "File menu at $FLEFT, $FTOP"
  # Below the bar's titles, which end above its bottom border, and at the first title,
  # past the gripper.
  [ "$FTOP" -ge $((MBOTTOM - 2)) ] && [ "$FTOP" -le $((MBOTTOM + 2)) ] || fail "the popup is not below the bar"
  [ "$FLEFT" -gt "$MX" ] && [ "$FLEFT" -le $((MX + 12)) ] || fail "the popup is not below the first title"

  echo "== Esc twice leaves the bar; the keys reach the list"
  keys Escape
  wait_until 10 popup_closed
  keys Escape Home Down ctrl+c
  wait_until 10 clipboard_is "beta" || fail "the list did not get the keys"

  echo "== Alt, Right, Down opens the Edit menu"
  keys alt
  keys Right
  keys Down
  wait_until 10 popup_open
  read -r ELEFT ETOP _ < <(popups)
  screenshot quillet_menubar_edit
  echo "Edit menu at $ELEFT, $ETOP"
  [ "$ETOP" -eq "$FTOP" ] || fail "the Edit menu is not below the bar"
  [ "$ELEFT" -gt $((FLEFT + 30)) ] || fail "the popup is not below the second title"
  keys Escape Escape
  wait_until 10 popup_closed

  echo "== dragged by its gripper to the left side it docks there in a column"
  drag $((MX + 1)) $(((MTOP + MBOTTOM) / 2)) $((X + 6)) $((Y + HEIGHT / 2))
  left_column() { horizontal_grippers | grep -q . && [ "$(vertical_grippers | grep -c .)" -eq 1 ]; }
  wait_until 10 left_column || fail "the bar did not dock at the left"
  read -r _ LY LLEFT LRIGHT < <(horizontal_grippers | head -n1)
  echo "gripper across the top of the column at $LY, $LLEFT..$LRIGHT"
  [ $((LLEFT - X)) -le 12 ] || fail "the column is not at the left side"
  screenshot quillet_menubar_left

  echo "== dragged by its gripper into the list it floats, titled ﾒﾆｭｰ ﾊﾞｰ"
  drag $(((LLEFT + LRIGHT) / 2)) $((LY + 1)) $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  wait_until 10 is_floating || fail "no floating window titled ﾒﾆｭｰ ﾊﾞｰ"
  ! horizontal_grippers | grep -q . || fail "a floating bar shows no gripper"
  screenshot quillet_menubar_floating

  echo "== its window dragged by the caption onto the frame's top docks it again"
  eval "$(xdotool getwindowgeometry --shell "$(floating_window)" | sed 's/^/F/')"
  drag $((FX + 30)) $((FY + 6)) $((X + 40)) $((MTOP + 2))
  wait_until 10 not_floating || fail "the floating window stayed"
  wait_until 10 read_rows || fail "the bars are not back in their rows"
  echo "menu bar gripper at $MX, $MTOP..$MBOTTOM; toolbar's at $TX, $TTOP..$TBOTTOM"
  screenshot quillet_menubar_docked_again
}

run_case "the menu bar" test_menu_bar
cases_summary
