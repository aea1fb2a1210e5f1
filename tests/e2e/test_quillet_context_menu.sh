#!/usr/bin/env bash
# The context menu from the keyboard, on the real program: the Menu key and Shift+F10
# open it below the selected item, and its Copy (C) copies that item.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

# The override-redirect windows shown on the screen that are more than a speck (the
# program keeps a 1x1 one off the screen), one a line.
overrides() {
  local w info width
  for w in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    info=$(xwininfo -id "$w")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    [[ "$info" == *"Override Redirect State: yes"* && "$info" == *"Map State: IsViewable"* ]] &&
      [ "$width" -gt 8 ] && echo "$w"
  done
  return 0
}
menu_shown() { overrides | grep -q .; }
clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

# copy_by_menu KEYS...: selects item 2 with the keyboard, opens the context menu with
# KEYS and copies with its C.
copy_by_menu() {
  local f="$E2E_TMP/menu.qlt"
  $QLT write "$f" zero one two three
  start_quillet "$f"
  keys Home Down Down
  keys "$@"
  wait_until 10 menu_shown || fail "no menu came up"
  local geometry
  geometry=$(xwininfo -id "$(overrides | head -n1)" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  echo "menu at $geometry"
  read -r mx my <<<"$geometry"
  # Below the third item: lower than two rows of the list, well inside the window.
  [ "$my" -gt 60 ] && [ "$my" -lt 200 ] || fail "the menu is not at the selected item"
  xdotool key --clearmodifiers c
  wait_until 10 clipboard_is two || fail "Copy did not copy the selected item"
  expect_history two zero one three
}
by_menu_key() { copy_by_menu Menu; }
run_case "the Menu key opens the context menu at the selected item" by_menu_key
by_shift_f10() { copy_by_menu shift+F10; }
run_case "Shift+F10 opens the context menu at the selected item" by_shift_f10

cases_summary
