#!/usr/bin/env bash
# The MDI sample on a real X server: it opens with three text windows, the last one
# active; Ctrl+F6 brings each in turn; a child maximized by its caption button shows
# its buttons in the frame's menu bar, and those buttons restore, minimize and close it
# by mouse. Screenshots of each state go to artifacts/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
sample="$5"

start_xvfb
start_wm

"$sample" >"$E2E_TMP/sample.log" 2>&1 &
track $!
wait_until 20 xdotool search --onlyvisible --name 'MDI サンプル$'
WID=$(xdotool search --onlyvisible --name 'MDI サンプル$' | head -n1)

last() { grep '^active ' "$E2E_TMP/sample.log" | tail -n1; }
state_is() { last | grep -q "^$1"; }
# field NAME: the numbers after NAME in the last report.
field() { last | sed -n "s/.* $1 \([-0-9 ]*\).*/\1/p" | sed 's/ *$//'; }
click() {
  xdotool mousemove "$1" "$2" click 1
}
# maximize TITLE: the active child, by its own maximize button.
maximize() {
  local mx my
  read -r mx my <<<"$(field maxbutton)"
  click "$mx" "$my"
  wait_until 10 state_is "active $1 maximized 1 iconic 0 children [0-9]* buttons"
}

echo "== three texts, the last active"
wait_until 20 state_is "active テキスト3 maximized 0 iconic 0 children 3"
last
screenshot mdi_opened

echo "== Ctrl+F6 brings each child in turn"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
for title in テキスト2 テキスト1 テキスト3 テキスト2; do
  xdotool key --window "$WID" ctrl+F6
  wait_until 10 state_is "active $title maximized 0"
  last
done
screenshot mdi_ctrl_f6

echo "== its maximize button maximizes the active child; the bar shows its buttons"
maximize テキスト2
last
screenshot mdi_maximized

echo "== the bar's restore button"
read -r _ _ rx ry _ _ <<<"$(field buttons)"
click "$rx" "$ry"
wait_until 10 state_is "active テキスト2 maximized 0 iconic 0 children 3 maxbutton"
last
screenshot mdi_restored

echo "== maximized again, the bar's minimize button"
maximize テキスト2
read -r nx ny _ _ _ _ <<<"$(field buttons)"
click "$nx" "$ny"
wait_until 10 state_is "active テキスト2 maximized 0 iconic 1 children 3"
last
screenshot mdi_minimized

echo "== another child maximized, the bar's close button closes it; the next one keeps the state"
xdotool key --window "$WID" ctrl+F6
wait_until 10 state_is "active テキスト[13] maximized 0 iconic 0"
closing=$(last | cut -d' ' -f2)
maximize "$closing"
read -r _ _ _ _ cx cy <<<"$(field buttons)"
click "$cx" "$cy"
wait_until 10 state_is "active テキスト[123] maximized 1 iconic 0 children 2 buttons"
last
! state_is "active $closing "
screenshot mdi_closed
