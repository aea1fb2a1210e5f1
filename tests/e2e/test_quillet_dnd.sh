#!/usr/bin/env bash
# Drag and drop between the real program and another program (the test's own XDND
# peer) on a private X server: an item dragged out arrives in the other program and
# stays in the history, a text dragged in lands on the row it is dropped on, the list
# scrolls while the pointer rests above it, a history file dropped on the window is
# opened, and two files are refused with the program's message.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"
PEER="$(dirname "$CLIPOWNER")/e2e_dndpeer"

start_xvfb || exit 1

# fresh_history NAME [TEXT...]: a history file holding these texts; prints its path.
fresh_history() {
  local f="$E2E_TMP/$1.qlt"
  shift
  $QLT write "$f" "$@"
  echo "$f"
}

# list_rows: selects item 0 and finds its highlighted bar in the window; sets ROW_TOP
# (screen y of item 0) and ROW_H (the height of an item).
list_rows() {
  keys Home
  local shot="$E2E_TMP/rows.png" found
  find_bar() {
    import -window "$WID" "$shot" 2>/dev/null || return 1
    # The caption is highlighted too: the item's bar is the last run of the colour.
    found=$(convert "$shot" -crop 1x10000+200+0 txt:- | awk -F'[,: ]+' '
      /#000080/ { if (last != $2 - 1) top = $2; last = $2; bottom = $2 }
      END { if (top != "" && top > 0) print top, bottom - top + 1; else exit 1 }') || return 1
  }
  wait_until 10 find_bar || fail "no selected item to be seen"
  find_bar
  read -r ROW_TOP ROW_H <<<"$found"
  local wy
  wy=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
  ROW_TOP=$((ROW_TOP + wy))
  echo "item 0 at y $ROW_TOP, items $ROW_H high"
}
row_y() { echo $((ROW_TOP + $1 * ROW_H + ROW_H / 2)); }

# start_target ANSWER: the peer's window right of the program's; sets TARGET_LOG.
start_target() {
  TARGET_LOG="$E2E_TMP/target.log"
  "$PEER" target 1000 100 250 300 "$1" "$E2E_TMP/received" >"$TARGET_LOG" 2>&1 &
  track_case $!
  wait_until 10 owner_said "$TARGET_LOG" ready
}

# drag_out ROW [KEY]: presses on the item, with KEY held, and drags it into the peer.
drag_out() {
  local y
  y=$(row_y "$1")
  [ -n "${2:-}" ] && xdotool keydown "$2"
  xdotool mousemove 100 "$y" mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((100 + step * 100)) $((y + step * 10)); done
  wait_until 10 grep -q '^position 1100 ' "$TARGET_LOG" || fail "the peer saw no position"
  xdotool mouseup 1
  [ -n "${2:-}" ] && xdotool keyup "$2"
  wait_until 10 grep -q '^finished ' "$TARGET_LOG" || fail "the drop never finished"
}

items=(zero one two three four)

copied_out() {
  start_quillet "$(fresh_history copied "${items[@]}")"
  list_rows
  start_target asked
  drag_out 1
  cat "$TARGET_LOG"
  grep -qx 'enter UTF8_STRING text/plain;charset=utf-8 text/plain STRING TEXT' "$TARGET_LOG"
  grep -q '^position 1100 [0-9]* XdndActionCopy$' "$TARGET_LOG"
  owner_said "$TARGET_LOG" "finished XdndActionCopy"
  [ "$(cat "$E2E_TMP/received")" = one ] || fail "received: $(cat "$E2E_TMP/received")"
  expect_history "${items[@]}"
}
run_case "an item dragged into another program arrives there" copied_out

moved_out() {
  start_quillet "$(fresh_history moved "ドラッグ ✓ テキスト" "${items[@]}")"
  list_rows
  start_target asked
  drag_out 0 shift
  cat "$TARGET_LOG"
  grep -q '^position 1100 [0-9]* XdndActionMove$' "$TARGET_LOG"
  # The data was asked to be deleted, and the program answered; the item stays, as a
  # drag out of the list copies whatever the other side does.
  owner_said "$TARGET_LOG" deleted
  owner_said "$TARGET_LOG" "finished XdndActionMove"
  [ "$(cat "$E2E_TMP/received")" = "ドラッグ ✓ テキスト" ] || fail "received: $(cat "$E2E_TMP/received")"
  expect_history "ドラッグ ✓ テキスト" "${items[@]}"
}
run_case "a move into another program gets the whole text and keeps the item" moved_out

dropped_in() {
  start_quillet "$(fresh_history dropped "${items[@]}")"
  list_rows
  printf '%s' "落とした ✓" > "$E2E_TMP/drag.txt"
  "$PEER" source 100 "$(row_y 3)" move text "$E2E_TMP/drag.txt" > "$E2E_TMP/source.log" 2>&1 \
    || { cat "$E2E_TMP/source.log"; fail "the drag did not end well"; }
  cat "$E2E_TMP/source.log"
  owner_said "$E2E_TMP/source.log" "status 1 XdndActionMove"
  # The view reports no effect of its drop: the other program keeps its text.
  owner_said "$E2E_TMP/source.log" "finished 0 None"
  expect_history zero one two "落とした ✓" three four
}
run_case "a text dragged in from another program lands on the row it is dropped on" dropped_in

# list_shot FILE: the list's part of the window.
list_shot() {
  import -window "$WID" "$E2E_TMP/whole.png" 2>/dev/null && \
    convert "$E2E_TMP/whole.png" -crop 400x300+10+60 "$1" 2>/dev/null
}
scrolls_resting() {
  local f="$E2E_TMP/many.qlt"
  $QLT generate "$f" 200 7
  start_quillet "$f"
  list_rows
  # The view's border: the black line nearest above its first item.
  local wy border
  wy=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
  border=$(convert "$E2E_TMP/rows.png" -crop 1x10000+200+0 txt:- |
           awk -F'[,: ]+' -v top=$((ROW_TOP - wy)) '/#000000/ && $2 < top { line = $2 } END { print line }')
  # From the end of the list up onto that border, where the pointer then stands still.
  keys End
  xdotool mousemove 100 "$(row_y 5)" mousedown 1
  xdotool mousemove 100 $((border + wy))
  list_shot "$E2E_TMP/rest1.png"
  local moved=1
  for i in $(seq 1 40); do
    sleep 0.05
    list_shot "$E2E_TMP/rest2.png"
    if ! cmp -s <(convert "$E2E_TMP/rest1.png" rgb:-) <(convert "$E2E_TMP/rest2.png" rgb:-); then
      moved=0
      break
    fi
  done
  xdotool key Escape
  xdotool mouseup 1
  [ "$moved" -eq 0 ] || fail "the list stood still under a resting pointer"
}
run_case "the list scrolls while the pointer rests above it" scrolls_resting

file_opened() {
  local other
  other=$(fresh_history other "from the file" "second")
  start_quillet "$(fresh_history before "${items[@]}")"
  # On the caption, where no drop target of the program lies.
  "$PEER" source 300 8 copy files "$other" > "$E2E_TMP/source.log" 2>&1 \
    || { cat "$E2E_TMP/source.log"; fail "the drag did not end well"; }
  cat "$E2E_TMP/source.log"
  owner_said "$E2E_TMP/source.log" "finished 1 XdndActionCopy"
  opened() { xdotool search --onlyvisible --name '^other.qlt - Quillet$'; }
  wait_until 20 opened || fail "the dropped file was not opened"
  HISTORY="$other"
  expect_history "from the file" "second"
}
run_case "a history file dropped on the window is opened" file_opened

two_files() {
  local history
  history=$(fresh_history two "${items[@]}")
  start_quillet "$history"
  "$PEER" source 300 8 copy files "$E2E_TMP/a b.qlt" "$history" > "$E2E_TMP/source.log" 2>&1 \
    || { cat "$E2E_TMP/source.log"; fail "the drag did not end well"; }
  message() { xdotool search --onlyvisible --name '^Quillet$'; }
  wait_until 20 message || fail "no message about the two files"
  local box
  box=$(message | head -n1)
  xdotool windowfocus --sync "$box" key Return
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^Quillet$'"
  xdotool search --onlyvisible --name '^two.qlt - Quillet$' >/dev/null || fail "another file was opened"
  expect_history "${items[@]}"
}
run_case "two files dropped on the window are refused with a message" two_files

cases_summary
