#!/usr/bin/env bash
# The real program's menu bar on a private X server under openbox, driven with real keys
# and mouse drags: it sits in a row of its own above the toolbar in place of the frame's
# own menu; Alt+F opens the File menu below its title; Alt, Right, Down opens the Edit
# menu; Esc twice leaves the bar and the keys reach the list again; its titles are drawn
# in the Japanese menu font; dragged by its gripper it docks at the left side in a
# column, floats in a window titled "ﾒﾆｭｰ ﾊﾞｰ" that cannot be closed, and docks at the
# top again; a change of
# the desktop's font (a settings manager's, xsettingsd) reaches its titles at once.
# Screenshots of each state go to artifacts/.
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
# titles: the ink of each title in the menu bar's top row, "LEFT TOP RIGHT BOTTOM COUNT".
# The frame's own dark edge lies 8 pixels from its right.
titles() { $MB titles "$E2E_TMP/now.png" $((MX + 7)) "$MTOP" $((X + WIDTH - 8 - MX - 7)) $((MBOTTOM - MTOP + 2)); }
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

  echo "== the titles are drawn in the Japanese menu font"
  # The menu font's face, ＭＳ Ｐゴシック, is IPAPGothic here; 9 points at 96 dots an inch.
  convert -density 96 -font "$(fc-match -f '%{file}' IPAPGothic)" -pointsize 9 label:'編集(E)' "$E2E_TMP/edit.png"
  read -r l t r b _ < <(titles | sed -n 2p)
  read -r _ _ rr _ < <($MB ink "$E2E_TMP/edit.png")
  share=$($MB covers "$E2E_TMP/now.png" "$l" "$t" "$r" "$b" "$E2E_TMP/edit.png")
  echo "編集(E) at $l..$r, $t..$b: $share of the face's own pixels"
  [ $((r - l)) -ge $((rr - 2)) ] && [ $((r - l)) -le $((rr + 2)) ] || fail "the title is not as wide as in the face"
  python3 -c "import sys; sys.exit(float('$share') < 0.85)" || fail "the title is not drawn in the face"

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

  echo "== its Close button is gray and closes nothing"
  eval "$(xdotool getwindowgeometry --shell "$(floating_window)" | sed 's/^/F/')"
  xdotool mousemove $((FX + FWIDTH - 8)) $((FY + 6)) click 1
  # A click on its first title after it: once that title's popup is open, the click on
  # Close has been seen too. (The titles may show gray: the main frame is not active.)
  shot
  read -r fl ft fr fb _ < <($MB titles "$E2E_TMP/now.png" $((FX + 4)) $((FY + 18)) $((FWIDTH - 8)) $((FHEIGHT - 22)) 170 |
                           awk 'NR == 1')
  xdotool mousemove $(((fl + fr) / 2)) $(((ft + fb) / 2)) click 1
  wait_until 10 popup_open || fail "the floating bar's title opened nothing"
  is_floating || fail "the floating menu bar was closed"
  keys Escape Escape
  wait_until 10 popup_closed

  echo "== its window dragged by the caption onto the frame's top docks it again"
  local height=$((MBOTTOM - MTOP))
  # Dropped onto the toolbar's row, which now is the top one: the toolbar keeps it, and
  # the menu bar gets the next row to itself.
  drag $((FX + 30)) $((FY + 6)) $((X + 40)) $((MTOP + 2))
  wait_until 10 not_floating || fail "the floating window stayed"
  wait_until 10 read_rows || fail "the bars are not back in their rows"
  echo "grippers at $MX, $MTOP..$MBOTTOM and $TX, $TTOP..$TBOTTOM"
  [ $((TBOTTOM - TTOP)) -eq "$height" ] || fail "the menu bar is not back in a row of its own"
  screenshot quillet_menubar_docked_again
}

# titles_width: from the first title's left to the last one's right.
titles_width() {
  shot
  local first last
  first=$(titles | awk 'NR == 1 { print $1 }')
  last=$(titles | awk 'END { print $3 }')
  echo $((last - first))
}
wider_than() { [ "$(titles_width)" -gt "$1" ]; }

test_font_change() {
  # The desktop's font as a settings manager publishes it (XSETTINGS).
  printf 'Gtk/FontName "IPAPGothic 9"\n' >"$E2E_TMP/xsettingsd.conf"
  xsettingsd -c "$E2E_TMP/xsettingsd.conf" >"$E2E_TMP/xsettingsd.log" 2>&1 &
  local manager=$!
  track_case "$manager"
  start_quillet "$(fresh_history font alpha)"
  wait_until 10 read_rows
  local before
  before=$(titles_width)
  echo "titles $before pixels wide at 9 points"
  screenshot quillet_menubar_font_before
  echo "== the desktop's font grows to 13 points: the titles grow with it"
  printf 'Gtk/FontName "IPAPGothic 13"\n' >"$E2E_TMP/xsettingsd.conf"
  kill -HUP "$manager"
  wait_until 10 wider_than $((before * 13 / 10)) || fail "the titles did not follow the font: $(titles_width) pixels"
  echo "titles $(titles_width) pixels wide at 13 points"
  screenshot quillet_menubar_font_after
  # Still a row of its own, the toolbar below it.
  wait_until 10 read_rows
  [ "$TTOP" -gt "$MBOTTOM" ] || fail "the toolbar is not below the menu bar"
}

run_case "the menu bar" test_menu_bar
run_case "the menu bar follows the desktop's font" test_font_change
cases_summary
