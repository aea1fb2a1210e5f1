#!/usr/bin/env bash
# The real program's decorations on X under openbox: the menu row at the top, the
# toolbar below it, the status bar at the bottom with the message pane showing the
# last capture's message; the View menu hides and shows the toolbar and the status bar;
# the toolbar dragged off the frame floats in a window titled "ｽﾀﾝﾀﾞｰﾄﾞ", its caption
# active while the frame is, and a double click on that title docks it again; at rest the program uses no processor time.
# Screenshots of the window with Japanese texts captured through xclip, at its own size
# and maximized over the whole 1280 x 1024 screen, go to artifacts/.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"
source "$(dirname "$0")/toolbar_lib.sh"

if [ -z "$(fc-list :lang=ja family)" ]; then
  echo "no Japanese font is installed (fonts-ipafont or fonts-noto-cjk)" >&2
  exit 1
fi

start_xvfb || exit 1
start_wm || exit 1

geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }

# status_row: "TOP" of the status bar's framed information panes in the window, or "none".
status_row() {
  import -window "$WID" "$E2E_TMP/window.png" 2>/dev/null || { echo none; return; }
  convert "$E2E_TMP/window.png" -depth 8 ppm:- | PYTHONPATH="$E2E_DIR" python3 -c '
import ppm
from statusbar import framed_panes
image = ppm.read_stdin()
face = image.rgb(image.width // 2, image.height - 6)
found = framed_panes(image.rgb, image.width, range(image.height - 40, image.height - 4), face)
print("none" if found is None else found[0])
'
}
# message_ink X0 X1 Y0 Y1: the dark pixels of the window in that box.
message_ink() {
  convert "$E2E_TMP/window.png" -crop "$(($2 - $1))x$(($4 - $3))+$1+$3" +repage -depth 8 ppm:- |
    python3 "$E2E_DIR/ppm.py" dark 0 0 100 100
}

toolbar_gone() { [ "$(bar_client)" = none ]; }
toolbar_at() { [ "$(bar_client)" = "$1" ]; }
status_gone() { [ "$(status_row)" = none ]; }
status_at() { [ "$(status_row)" = "$1" ]; }
status_found() { [ "$(status_row)" != none ]; }
view_menu() { keys alt+v; sleep 0.2; keys "$1"; }
floating() { xdotool search --onlyvisible --name '^ｽﾀﾝﾀﾞｰﾄﾞ$' 2>/dev/null | head -n1 | grep -q .; }
not_floating() { ! floating; }
ticks() { awk '{print $14 + $15}' "/proc/$QPID/stat"; }

TEXTS=("日本語のテキスト" "ｸﾘｯﾌﾟﾎﾞｰﾄﾞから来た半角ｶﾅ" "東京都千代田区 〒100-0001" "全角ＡＢＣと記号「」・")

decorations() {
  start_quillet "$(fresh_history decorations)"
  for text in "${TEXTS[@]}"; do
    copy_xclip "$text"
    wait_top "$text"
  done
  geometry
  echo "window at $X,$Y, ${WIDTH}x$HEIGHT"

  echo "-- the menu row, the toolbar below it, the status bar at the bottom"
  read -r BX BY < <(bar_client)
  [ "$BX" != none ] || fail "no toolbar with a gripper on the screen"
  echo "toolbar client area at $BX,$BY"
  # Below the caption and a menu row, at the frame's left.
  [ "$BY" -ge $((Y + 2 * 18)) ] && [ "$BY" -le $((Y + 80)) ] || fail "the toolbar is not right below the menu row"
  [ "$BX" -le $((X + 20)) ] || fail "the toolbar does not start at the frame's left"
  wait_until 10 status_found || fail "no status bar with its panes"
  row=$(status_row)
  echo "status bar panes at row $row of $HEIGHT"
  [ "$row" -ge $((HEIGHT - 30)) ] || fail "the status bar is not at the bottom"
  # The last capture's message lies in the message pane, left of the panes.
  ink=$(message_ink 4 $((WIDTH / 3)) "$row" $((row + 16)))
  echo "message pane ink: $ink"
  [ "$ink" -ge 20 ] || fail "the message pane shows nothing"
  mkdir -p "$E2E_ARTIFACTS"
  cp "$E2E_TMP/window.png" "$E2E_ARTIFACTS/quillet_decorations_window.png"

  echo "-- View > ﾂｰﾙ ﾊﾞｰ and ｽﾃｰﾀｽ ﾊﾞｰ hide and show the bars"
  view_menu t
  wait_until 10 toolbar_gone || fail "the toolbar is still shown"
  view_menu t
  wait_until 10 toolbar_at "$BX $BY" || fail "the toolbar did not come back where it was: $(bar_client)"
  view_menu s
  wait_until 10 status_gone || fail "the status bar is still shown"
  view_menu s
  wait_until 10 status_at "$row" || fail "the status bar did not come back where it was: $(status_row)"

  echo "-- the toolbar floats titled ｽﾀﾝﾀﾞｰﾄﾞ and docks again"
  xdotool mousemove $((BX - 4)) $((BY + 10)) mousedown 1
  for i in 1 2 3 4 5 6 7 8; do xdotool mousemove $((BX - 4 + 40 * i)) $((BY + 10 + 30 * i)); done
  xdotool mouseup 1
  wait_until 10 floating || fail "no floating window titled ｽﾀﾝﾀﾞｰﾄﾞ"
  screenshot quillet_decorations_floating
  toolbar_gone || fail "the toolbar is still docked"
  mini=$(xdotool search --onlyvisible --name '^ｽﾀﾝﾀﾞｰﾄﾞ$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$mini" | sed 's/^/MINI_/')"
  # Its caption looks active, as the frame it belongs to does.
  caption=$(convert "$E2E_ARTIFACTS/quillet_decorations_floating.png" \
    -crop "1x1+$((MINI_X + MINI_WIDTH * 2 / 3))+$((MINI_Y + 6))" -format '%[hex:p{0,0}]' info:)
  [ "$caption" = 000080 ] || fail "the floating toolbar's caption is not the active colour: $caption"
  xdotool mousemove $((MINI_X + MINI_WIDTH / 2)) $((MINI_Y + 8)) click --repeat 2 --delay 80 1
  wait_until 10 not_floating || fail "the double click did not dock the toolbar"
  wait_until 10 toolbar_at "$BX $BY" || fail "the toolbar did not dock where it was: $(bar_client)"

  echo "-- maximized over the whole screen by a double click on the caption"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + 8)) click --repeat 2 --delay 80 1
  maximized() { geometry; [ "$WIDTH" -ge 1280 ] && [ "$HEIGHT" -ge 1024 ]; }
  wait_until 10 maximized || fail "the window did not fill the screen: ${WIDTH}x$HEIGHT"
  xdotool mousemove 640 500
  wait_until 10 status_found || fail "no status bar after maximizing"
  screenshot quillet_decorations
  echo "screenshot: $E2E_ARTIFACTS/quillet_decorations.png"

  echo "-- at rest no processor time"
  before=$(ticks)
  sleep 3
  after=$(ticks)
  echo "clock ticks in 3 s at rest: $((after - before))"
  [ "$after" -eq "$before" ] || fail "the program used $((after - before)) clock ticks at rest"
}
run_case "the frame's decorations on X" decorations

cases_summary
