#!/usr/bin/env bash
# The MDI sample on a real X server: it opens with three text windows, the last one
# active, and the menu bar in place of the frame's own menu, which never comes back;
# Ctrl+F6 brings each in turn; the window menu lists the children, the active one
# checked, once however often it opens, and its items bring their child; a child
# maximized by its caption button shows its icon and buttons in the menu bar, the icon
# opens its system menu and the buttons restore, minimize and close it by mouse.
# Screenshots of each state go to artifacts/.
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
# The popups reported so far, and the last one.
popups() { grep -c '^popup ' "$E2E_TMP/sample.log" || true; }
last_popup() { grep '^popup ' "$E2E_TMP/sample.log" | tail -n1; }
more_popups_than() { [ "$(popups)" -gt "$1" ]; }
# open_window_menu [key]: clicks the menu bar's window title, or types its access key
# (a second click there soon after the first would be a double click), and waits for
# its popup.
open_window_menu() {
  local n wx wy
  n=$(popups)
  if [ "${1:-}" = key ]; then
    xdotool key alt+w
  else
    read -r wx wy <<<"$(field window)"
    click "$wx" "$wy"
  fi
  wait_until 10 more_popups_than "$n"
  last_popup
}
# close_popup KEY: the key given to the open popup, which closes it.
closes() { grep -c '^closed$' "$E2E_TMP/sample.log" || true; }
more_closed_than() { [ "$(closes)" -gt "$1" ]; }
close_popup() {
  local n
  n=$(closes)
  xdotool key "$1"
  wait_until 10 more_closed_than "$n"
}
# choose_child TITLE: brings the child through its item in the window menu.
choose_child() {
  local number
  number=$(open_window_menu key | grep -o "&[0-9]*  $1\( \*\)\?\( |\|$\)" | sed 's/^&\([0-9]*\).*/\1/')
  close_popup "$number"
  wait_until 10 state_is "active $1 maximized 0"
}
frame_never_had_a_menu() { ! grep -q 'framemenu 1' "$E2E_TMP/sample.log"; }
# maximize TITLE: the active child, by its own maximize button.
maximize() {
  local mx my
  read -r mx my <<<"$(field maxbutton)"
  click "$mx" "$my"
  wait_until 10 state_is "active $1 maximized 1 iconic 0 children [0-9]* buttons"
}

echo "== three texts, the last active; the menu bar, and no menu on the frame"
wait_until 20 state_is "active テキスト3 maximized 0 iconic 0 children 3"
last
[ "$(field window)" != "-1 -1" ]
frame_never_had_a_menu
screenshot mdi_opened

echo "== Ctrl+F6 brings each child in turn"
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus --sync "$WID"
for title in テキスト2 テキスト1 テキスト3 テキスト2; do
  xdotool key --window "$WID" ctrl+F6
  wait_until 10 state_is "active $title maximized 0"
  last
done
screenshot mdi_ctrl_f6

echo "== the window menu lists the children once, the active one first and checked"
list_re='^popup menu 新しいウィンドウを開く\(&N\) \| 重ねて表示\(&C\) \| 並べて表示\(&T\) \| アイコンの整列\(&A\) \| - \| &1  テキスト2 \* \| &2  テキスト[13] \| &3  テキスト[13]$'
open_window_menu | grep -E "$list_re"
screenshot mdi_window_menu
close_popup Escape
xdotool key Escape
open_window_menu key | grep -E "$list_re"
[ "$(last_popup | grep -o ' - ' | wc -l)" -eq 1 ]
close_popup Escape
xdotool key Escape
echo "== its items bring their children"
back=$(last_popup | sed 's/.*&3  \(テキスト[0-9]\)$/\1/')
choose_child "$back"
last
choose_child テキスト2
last
frame_never_had_a_menu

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

echo "== maximized again, the icon opens the child's system menu, whose Restore acts on it"
maximize テキスト2
n=$(popups)
read -r ix iy <<<"$(field icon)"
click "$ix" "$iy"
wait_until 10 more_popups_than "$n"
last_popup | grep -F '元のサイズに戻す(&R)' | grep -F '閉じる(&C)'
screenshot mdi_system_menu
close_popup r
wait_until 10 state_is "active テキスト2 maximized 0 iconic 0 children 3 maxbutton"
last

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
frame_never_had_a_menu
