#!/usr/bin/env bash
# The real program under a window manager: its caption drags the window in full-window
# and in outline mode and snaps it to the screen's edge; it opens where it was closed,
# maximized when it was, and on the screen when its stored place is off it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"
start_xvfb
start_wm

# geometry WINDOW: "X Y W H" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                           /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# run_with INI: starts the program on these settings; sets QPID and WID.
run_with() {
  printf '%b' "$1" > "$E2E_INI"
  "$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track "$QPID"
  wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
  # The first activation places the window; give the window manager its turn.
  wait_until 5 placed_as_asked
}
placed_as_asked() { [ -n "$(geometry "$WID")" ]; }
close_quillet() {
  xdotool windowfocus --sync "$WID"
  xdotool key --clearmodifiers alt+F4
  wait_until 20 gone "$QPID"
}
at() { read -r x y w h < <(geometry "$WID"); [ "$x $y $w $h" = "$*" ]; }
expect_at() {
  if ! wait_until 5 at "$@"; then
    echo "the window is at $(geometry "$WID"), expected $*" >&2
    exit 1
  fi
}
# drag DX DY: presses on the caption, moves there in steps and releases.
drag() {
  read -r x y _ < <(geometry "$WID")
  local px=$(( x + 60 )) py=$(( y + 8 ))
  xdotool mousemove "$px" "$py" mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove "$(( px + $1 * i / 10 ))" "$(( py + $2 * i / 10 ))"
  done
  xdotool mouseup 1
}

echo "== opens where it was stored"
run_with "[General]\nAppWindow=200,150\nAppWindowSize=640,480\n[View]\nFullDrag=1\n"
expect_at 200 150 640 480

echo "== full-window mode: the window follows the caption"
drag 100 50
expect_at 300 200 640 480
screenshot quillet_dragged_full

echo "== closed, the ini holds the place, and it opens there again"
close_quillet
grep -q '^AppWindow=300,200$' "$E2E_INI"
grep -q '^AppWindowSize=640,480$' "$E2E_INI"
grep -q '^MaximizeApp=0$' "$E2E_INI"
sed -i 's/^FullDrag=1$/FullDrag=0/' "$E2E_INI"
run_with "$(cat "$E2E_INI")\n"
expect_at 300 200 640 480

echo "== outline mode: the window moves when the button is released"
drag -80 -60
expect_at 220 140 640 480
screenshot quillet_dragged_outline

echo "== snapping: within 20 pixels of the left edge it lands on it"
close_quillet
run_with "[General]\nAppWindow=100,100\nAppWindowSize=640,480\n[View]\nFullDrag=1\nSnap=1\nSnapSize=20\n"
expect_at 100 100 640 480
drag -88 30
expect_at 0 130 640 480

echo "== maximized stays maximized, its normal place kept"
xdotool windowfocus --sync "$WID"
read -r x y w h < <(geometry "$WID")
# The caption's maximize button, second from the right: the frame's borders then lie
# just off the screen.
maximized="-4 -4 1288 1032"
xdotool mousemove $(( x + w - 30 )) $(( y + 11 )) click 1
expect_at $maximized
close_quillet
grep -q '^MaximizeApp=1$' "$E2E_INI"
grep -q '^AppWindow=0,130$' "$E2E_INI"
run_with "$(cat "$E2E_INI")\n"
expect_at $maximized

echo "== a place off the screen comes back onto it"
close_quillet
run_with "[General]\nAppWindow=3000,-2000\nAppWindowSize=640,480\n"
expect_at 640 0 640 480
close_quillet
echo ok
