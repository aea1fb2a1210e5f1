#!/usr/bin/env bash
# The real program on a private X server: the status message of a text another program
# copies slides into the message pane from its bottom edge. The window is watched frame
# by frame meanwhile: the message rises step by step to its place, and the rest of the
# status bar never flickers (each information pane changes at most once, to its new
# value, and the bar's edges not at all).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$(realpath "$1")"
framegrab="$(realpath "$4")"

on_default_settings "$quillet"
start_xvfb

mkdir -p "$E2E_TMP/elsewhere"
(cd "$E2E_TMP/elsewhere" && exec "$quillet") >"$E2E_TMP/quillet.log" 2>&1 &
track $!
if ! wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'; then
  cat "$E2E_TMP/quillet.log" >&2
  exit 1
fi
WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
# The status bar and the border below it.
ROWS=40

# still: the window's bottom shows no change for a third of a second (the start-up
# message has come to rest).
still() {
  "$framegrab" "$WID" "$ROWS" 300 "$E2E_TMP/still.bin" | grep -qx 'done 1'
}
echo "== the window at rest"
wait_until 20 still

echo "== a text copied while the window is watched"
"$framegrab" "$WID" "$ROWS" 2500 "$E2E_TMP/frames.bin" >"$E2E_TMP/grab.out" &
grabber=$!
track "$grabber"
grab_ready() { grep -qx ready "$E2E_TMP/grab.out"; }
wait_until 20 grab_ready
printf '%s' "watched while it slides" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
track $!
grab_done() { grep -q '^done' "$E2E_TMP/grab.out"; }
wait_until 20 grab_done
cat "$E2E_TMP/grab.out"

PYTHONPATH="$E2E_DIR" python3 - "$E2E_TMP/frames.bin" <<'EOF'
import sys

from statusbar import framed_panes

data = open(sys.argv[1], 'rb').read()
frames, pos = [], 0
while pos < len(data):
    nl = data.index(b'\n', pos)
    t, w, h = map(int, data[pos:nl].split())
    pos = nl + 1
    frames.append((t, data[pos:pos + w * h * 3]))
    pos += w * h * 3
print(len(frames), "frames recorded, at ms", [t for t, _ in frames])

def rgb(px, x, y):
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]

def luma(px, x, y):
    r, g, b = rgb(px, x, y)
    return (299 * r + 587 * g + 114 * b) // 1000

first = frames[0][1]
face = rgb(first, w // 2, h - 8)
light_like = lambda c: min(c) > max(face) + 24

# The information panes' frames: their top edges, and the highlight of their bottom edges.
found = framed_panes(lambda x, y: rgb(first, x, y), w, range(h), face)
if found is None:
    sys.exit("no row of three framed panes in the status bar")
top, runs = found
bottom = next((y for y in range(top + 1, h) if light_like(rgb(first, runs[0][0] + 4, y))), None)
if bottom is None:
    sys.exit("the framed panes have no bottom edge")
print("panes from row", top, "to", bottom, "starting at", [a for a, _ in runs])

# The message pane lies left of the first information pane, between those rows.
def ink_rows(px):
    rows = [y for y in range(top + 1, bottom)
            if any(luma(px, x, y) < 96 for x in range(4, runs[0][0] - 4))]
    return (rows[0], rows[-1]) if rows else None

marks = [ink_rows(px) for _, px in frames]
print("message ink (top, bottom) per frame:", marks)
if marks[-1] is None:
    sys.exit("the message pane is blank at the end")
# The new message starts after the last frame without any ink, at the bottom edge.
blank = max(i for i, m in enumerate(marks) if m is None) if None in marks else None
if blank is None:
    sys.exit("the new message did not slide in: the pane was never cleared for it")
rising = [m[0] for m in marks[blank + 1:]]
if any(b > a for a, b in zip(rising, rising[1:])):
    sys.exit("the message moved down on its way in: %s" % rising)
if len(set(rising)) < 3:
    sys.exit("the message was seen at fewer than three heights: %s" % rising)
if marks[blank + 1][1] < marks[-1][1]:
    sys.exit("the message did not come from below its place")
print("the message rose through rows", sorted(set(rising), reverse=True))

# The rest of the status bar: each information pane shows at most two pictures, one
# after the other, and the rows of the edges never change.
def region(px, x0, x1, y0, y1):
    return b''.join(px[3 * (y * w + x0):3 * (y * w + x1)] for y in range(y0, y1))

for i, (a, b) in enumerate(runs):
    seen = []
    for _, px in frames:
        r = region(px, a, b, top, bottom + 1)
        if not seen or seen[-1] != r:
            if r in seen:
                sys.exit("information pane %d flickered: a picture it showed came back" % (i + 1))
            seen.append(r)
    print("information pane", i + 1, "showed", len(seen), "pictures")
    if len(seen) > 2:
        sys.exit("information pane %d changed more than once" % (i + 1))
for y in (top, bottom):
    if any(region(px, 0, w, y, y + 1) != region(first, 0, w, y, y + 1) for _, px in frames):
        sys.exit("the edge row %d of the status bar changed" % y)
print("the rest of the status bar kept still")
EOF
echo "passed"
