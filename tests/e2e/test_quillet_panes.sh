#!/usr/bin/env bash
# The real program on a private X server: its status bar shows the message pane and the
# three information panes, each framed and holding text drawn with a Japanese font, the
# item pane widest and the count pane narrowest, as their sample texts are, and the last
# one whole beside the size grip.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$(realpath "$1")"

if [ -z "$(fc-list :lang=ja family)" ]; then
  echo "no Japanese font is installed (fonts-ipafont or fonts-noto-cjk)" >&2
  exit 1
fi

on_default_settings "$quillet"
ini="$E2E_INI"

start_xvfb

echo "== a Japanese text on the clipboard, taken in at the start"
text="クリップボードの文字"
printf '%s' "$text" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
track $!
clipboard_holds() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$text" ]; }
wait_until 20 clipboard_holds

mkdir -p "$E2E_TMP/elsewhere"
(cd "$E2E_TMP/elsewhere" && exec "$quillet") >"$E2E_TMP/quillet.log" 2>&1 &
track $!
if ! wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'; then
  cat "$E2E_TMP/quillet.log" >&2
  exit 1
fi
WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)

mkdir -p "$E2E_ARTIFACTS"
shot="$E2E_ARTIFACTS/quillet_panes.png"

# panes_drawn: takes a shot of the window and checks its status bar.
panes_drawn() {
  import -window "$WID" "$shot" 2>/dev/null || return 1
  convert "$shot" -depth 8 ppm:- | PYTHONPATH="$E2E_DIR" python3 -c '
import sys

import ppm
from statusbar import framed_panes

image = ppm.read_stdin()
width, height, rgb, luma = image.width, image.height, image.rgb, image.luma

face = rgb(width // 2, height - 6)
light_like = lambda c: min(c) > max(face) + 24

best = framed_panes(rgb, width, range(height - 40, height - 4), face)
if best is None:
    print("no row of three framed panes in the status bar")
    sys.exit(1)
top, runs = best
widths = [b - a for a, b in runs]
print("panes at row", top, "from", [a for a, _ in runs], "widths", widths)
if not (widths[0] > widths[2] > widths[1]):
    print("the panes are not as wide as their sample texts")
    sys.exit(1)

# The size grip fills its corner: a last pane lying under it loses the lower part of
# its right edge, a column of the highlight colour below the end of its top edge.
right = runs[2][1]
covered = [y for y in range(top, min(height, top + 12)) if right >= width or not light_like(rgb(right, y))]
if covered:
    print("the right edge of the last pane is covered from row", covered[0], "on")
    sys.exit(1)

def ink(x0, x1, y0, y1):
    dark, grey = 0, set()
    for y in range(y0, y1):
        for x in range(x0, x1):
            v = luma(x, y)
            if v < 96:
                dark += 1
            elif v < min(face) - 24:
                grey.add(v)
    return dark, len(grey)

for i, (a, b) in enumerate(runs):
    dark, greys = ink(a + 2, b - 2, top + 2, min(height, top + 16))
    print("pane", i + 1, "dark pixels", dark, "grey levels", greys)
    # Text, and smoothed edges: a real font, not the fixed-metric one.
    if dark < 20 or greys < 3:
        print("pane", i + 1, "holds no text drawn with a real font")
        sys.exit(1)
dark, greys = ink(4, runs[0][0] - 4, top + 2, min(height, top + 16))
print("message pane dark pixels", dark)
if dark < 20:
    print("the message pane is blank")
    sys.exit(1)
' >"$E2E_TMP/panes.txt" 2>&1
}

echo "== the status bar's panes"
if ! wait_until 20 panes_drawn; then
  cat "$E2E_TMP/panes.txt" >&2
  cat "$E2E_TMP/quillet.log" >&2
  exit 1
fi
cat "$E2E_TMP/panes.txt"
echo "screenshot: $shot"

echo "== closed, it writes its font beside itself, not where it was started"
xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers alt+F4
ini_written() { grep -q '^FontFace=' "$ini"; }
wait_until 20 ini_written
cat "$ini"
grep -q '^FontSize=0$' "$ini"
[ ! -e "$E2E_TMP/elsewhere/Quillet.ini" ]
echo "passed"
