#!/usr/bin/env bash
# The real program's flat toolbar on X: a button under the pointer is raised and shows
# its prompt in the status bar and, after a while, its tooltip; a pressed one is sunken;
# Copy, Delete and Undo on the bar do what their menu items do. Screenshots of the bar
# at rest, hot and pressed are kept.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"
source "$(dirname "$0")/toolbar_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

# Button offsets from the bar's client area in toolbar 128: buttons are 23 by 22,
# separators 6 wide.
COPY_X=98 DELETE_X=75 UNDO_X=150

# look X: "TOP BOTTOM" colours of the button at client offset X: the middle of its
# top line and of its bottom line.
look() {
  shot
  convert "$E2E_TMP/screen.png" -crop "1x1+$((BX + $1 + 11))+$BY" -format '%[hex:p{0,0}]' info: 2>/dev/null
  printf ' '
  convert "$E2E_TMP/screen.png" -crop "1x1+$((BX + $1 + 11))+$((BY + 21))" -format '%[hex:p{0,0}]' info: 2>/dev/null
  echo
}
looks() { [ "$(look "$1")" = "$2" ]; }
REST="C0C0C0 C0C0C0" HOT="FFFFFF 808080" PRESSED="808080 FFFFFF"

status_text() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  convert "$E2E_TMP/screen.png" -crop "$(( WIDTH / 2 ))x14+$(( X + 4 ))+$(( Y + HEIGHT - 20 ))" ppm:- | md5sum
}
status_changed() { shot; [ "$(status_text)" != "$1" ]; }
# A tooltip below the pointer: a box framed in the info text colour, wholly filled with
# the info background and the ink of its text (smoothed: blends of the two), at least
# one line of text high.
tooltip_shown() {
  shot
  python3 - "$E2E_TMP/screen.png" $((BX + COPY_X - 40)) $((BY + 22)) <<'PY'
import subprocess, sys
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
ppm = subprocess.run(["convert", sys.argv[1], "-crop", f"200x60+{x0}+{y0}", "+repage", "ppm:-"],
                     capture_output=True, check=True).stdout
parts = ppm.split(maxsplit=4)
w, h, data = int(parts[1]), int(parts[2]), parts[4]
px = lambda x, y: bytes(data[3 * (y * w + x):3 * (y * w + x) + 3])
back, ink = bytes((255, 255, 225)), bytes((0, 0, 0))
cells = [(x, y) for y in range(h) for x in range(w) if px(x, y) == back]
if not cells:
    sys.exit(1)
left, right = min(x for x, _ in cells), max(x for x, _ in cells)
top, bottom = min(y for _, y in cells), max(y for _, y in cells)
inside = [px(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1)]
frame = [px(x, top - 1) for x in range(left, right + 1)] + [px(x, bottom + 1) for x in range(left, right + 1)] + \
        [px(left - 1, y) for y in range(top, bottom + 1)] + [px(right + 1, y) for y in range(top, bottom + 1)] \
    if left > 0 and top > 0 and right + 1 < w and bottom + 1 < h else [None]
blend = lambda c: c[0] == c[1] and round(c[0] * 225 / 255) - 2 <= c[2] <= round(c[0] * 225 / 255) + 2
inked = sum(1 for c in inside if c != back)
ok = bottom - top + 1 >= 10 and right - left + 1 >= 10 and all(c == ink for c in frame) and \
     inked >= 20 and all(blend(c) for c in inside)
print(f"tooltip box {right - left + 3}x{bottom - top + 3} at {x0 + left - 1},{y0 + top - 1}, {inked} ink pixels",
      file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}

clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
count_is() { save_history >/dev/null 2>&1 && [ "$($QLT count "$HISTORY")" = "$1" ]; }

click_button() {
  xdotool mousemove $((BX + $1 + 11)) $((BY + 11)) click 1
}

toolbar() {
  start_quillet "$(fresh_history toolbar "first" "second" "third")" || return 1
  read -r BX BY < <(bar_client)
  [ "$BX" != none ] || fail "no toolbar with a gripper on the screen"
  echo "toolbar client area at $BX,$BY"
  # An item selected: Copy and Delete are enabled.
  keys Home Down
  xdotool mousemove $((BX + COPY_X + 11)) $((BY + 60))
  wait_until 10 looks "$COPY_X" "$REST" || fail "Copy is not flat at rest: $(look $COPY_X)"
  cp "$E2E_TMP/screen.png" "$E2E_TMP/rest.png"
  idle=$(status_text)
  mkdir -p "$E2E_ARTIFACTS"
  convert "$E2E_TMP/rest.png" -crop "260x26+$((BX - 7))+$((BY - 2))" -scale 400% "$E2E_ARTIFACTS/toolbar_rest.png"

  echo "-- hover raises Copy and shows its prompt, then its tooltip"
  xdotool mousemove $((BX + COPY_X + 11)) $((BY + 11))
  wait_until 10 looks "$COPY_X" "$HOT" || fail "Copy is not raised under the pointer: $(look $COPY_X)"
  convert "$E2E_TMP/screen.png" -crop "260x26+$((BX - 7))+$((BY - 2))" -scale 400% "$E2E_ARTIFACTS/toolbar_hot.png"
  looks "$DELETE_X" "$REST" || fail "Delete is not flat while Copy is hot"
  wait_until 10 status_changed "$idle" || fail "no prompt in the status bar"
  wait_until 10 tooltip_shown || fail "no tooltip below Copy"
  cp "$E2E_TMP/screen.png" "$E2E_ARTIFACTS/quillet_toolbar_tooltip.png"

  echo "-- a press is sunken; the release copies the selected item"
  xdotool mousemove $((BX + COPY_X + 11)) $((BY + 11)) mousedown 1
  wait_until 10 looks "$COPY_X" "$PRESSED" || fail "Copy is not sunken while pressed: $(look $COPY_X)"
  convert "$E2E_TMP/screen.png" -crop "260x26+$((BX - 7))+$((BY - 2))" -scale 400% "$E2E_ARTIFACTS/toolbar_pressed.png"
  xdotool mouseup 1
  wait_until 10 clipboard_is "second" || fail "Copy on the bar did not copy the selected item"
  expect_history "second" "first" "third"

  echo "-- Delete and Undo on the bar"
  keys Home
  click_button "$DELETE_X"
  wait_until 10 count_is 2 || fail "Delete on the bar did not delete"
  expect_history "first" "third"
  click_button "$UNDO_X"
  wait_until 10 count_is 3 || fail "Undo on the bar did not undo"
  expect_history "second" "first" "third"
}
run_case "the flat toolbar on X" toolbar

cases_summary
