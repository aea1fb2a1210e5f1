#!/usr/bin/env bash
# The real program's menus are drawn by its owner-drawn menu manager: Alt+F opens the
# File menu, its items with the commands' images beside them and the
# accelerator name right-aligned; an item of the Edit menu highlighted shows its prompt
# in the status bar.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"
start_xvfb

"$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
track $!
wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
main=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
xdotool windowfocus --sync "$main"
eval "$(xdotool getwindowgeometry --shell "$main")"
frame_x=$X frame_y=$Y frame_w=$WIDTH frame_h=$HEIGHT

# popup_row FILE: "LEFT RIGHT TOP BOTTOM BOX_COLOURS TEXT_LEFT TEXT_RIGHT GAP" of the
# highlighted item in the screenshot below the menu bar: the highlight's extent,
# the bright colours in the 18 pixels left of it (the image box), the columns of its light text
# and the widest run of text-free columns between them.
popup_row() {
  python3 - "$1" "$frame_y" <<'PY'
import subprocess, sys
ppm = subprocess.run(["convert", sys.argv[1], "ppm:-"], capture_output=True, check=True).stdout
parts = ppm.split(maxsplit=4)
w, h, data = int(parts[1]), int(parts[2]), parts[4]
px = lambda x, y: tuple(data[3 * (y * w + x):3 * (y * w + x) + 3])
navy = (0, 0, 128)
# Smoothed glyphs: white text shows as light pixels on the navy.
light = lambda p: min(p) > 150
rows = [y for y in range(int(sys.argv[2]) + 45, h) if sum(px(x, y) == navy for x in range(w)) > 60]
if not rows:
    print("none"); sys.exit()
top, bottom = rows[0], rows[0]
while bottom + 1 in rows: bottom += 1
mid = (top + bottom) // 2
cols = [x for x in range(w) if px(x, mid) == navy]
left, right = cols[0], cols[-1]
box = {px(x, y) for x in range(max(0, left - 19), left - 1) for y in range(top + 1, bottom)}
# Colours no gray of the menu's look has: the picture's own.
box = {p for p in box if max(p) - min(p) > 80 and p != navy}
text = [x for x in range(left, right + 1) if any(light(px(x, y)) for y in range(top, bottom + 1))]
gap = run = 0
for x in range(text[0], text[-1] + 1):
    run = run + 1 if x not in text else 0
    gap = max(gap, run)
print(left, right, top, bottom, len(box), text[0], text[-1], gap)
PY
}

echo "== Alt+F opens the File menu, drawn by the manager"
xdotool key --clearmodifiers alt+f
# The menu bar opens the popup with no item highlighted; Down highlights the first.
xdotool key --clearmodifiers Down
menu_open() {
  import -window root "$E2E_TMP/menu.png" 2>/dev/null
  [ "$(popup_row "$E2E_TMP/menu.png")" != none ]
}
wait_until 10 menu_open
read -r _ _ first_top _ < <(popup_row "$E2E_TMP/menu.png")
# The second item, Open, has a coloured picture.
xdotool key --clearmodifiers Down
moved_down() { menu_open && read -r _ _ t _ < <(popup_row "$E2E_TMP/menu.png") && [ "$t" -gt "$first_top" ]; }
wait_until 10 moved_down
screenshot quillet_coolmenu_file
read -r left right top bottom colours text_left text_right gap < <(popup_row "$E2E_TMP/menu.png")
echo "highlight $left..$right, $top..$bottom; $colours colours in the box; text $text_left..$text_right, gap $gap"
# The image box left of the highlight holds a picture, not just the menu's grays.
[ "$colours" -ge 1 ] || { echo "no image beside the item" >&2; exit 1; }
# The accelerator name ends one image box (18 pixels) short of the item's right edge,
# far from the label.
[ $(( right - text_right )) -ge 14 ] && [ $(( right - text_right )) -le 22 ] ||
  { echo "the accelerator name is not right-aligned" >&2; exit 1; }
[ "$gap" -ge 8 ] || { echo "no room between the label and the accelerator name" >&2; exit 1; }

echo "== the Edit menu's items show their prompts in the status bar when highlighted"
xdotool key --clearmodifiers Escape
# status_text FILE: a digest of the status bar's first pane.
status_text() {
  convert "$1" -crop "$(( frame_w / 2 ))x14+$(( frame_x + 4 ))+$(( frame_y + frame_h - 20 ))" ppm:- | md5sum
}
menu_closed() {
  import -window root "$E2E_TMP/idle.png" 2>/dev/null
  [ "$(popup_row "$E2E_TMP/idle.png")" = none ]
}
wait_until 10 menu_closed
idle=$(status_text "$E2E_TMP/idle.png")
xdotool key --clearmodifiers alt+e
sleep 0.2
xdotool key --clearmodifiers Down
prompted() {
  menu_open && [ "$(status_text "$E2E_TMP/menu.png")" != "$idle" ]
}
wait_until 10 prompted
screenshot quillet_coolmenu_edit
xdotool key --clearmodifiers Escape
echo "ok"
