#!/usr/bin/env bash
# The About box of the real program: Alt+H, A opens it with its Japanese texts, it moves
# when dragged by an empty spot, and a click on a link hands exactly that link to the
# desktop's opener (a recording script here).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"
start_xvfb

opener="$E2E_TMP/opener"
cat > "$opener" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$@" > "$E2E_TMP/opened.part"
mv "$E2E_TMP/opened.part" "$E2E_TMP/opened"
SCRIPT
chmod +x "$opener"
export PLATFORM_OPEN_COMMAND="$opener"

"$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
track $!
wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
main=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
xdotool windowfocus --sync "$main"

echo "== Alt+H, A opens the About box"
xdotool key --clearmodifiers alt+h
sleep 0.2
xdotool key --clearmodifiers a
about_shown() { xdotool search --onlyvisible --name 'ﾊﾞｰｼﾞｮﾝ情報'; }
wait_until 10 about_shown
box=$(about_shown | head -n1)
screenshot quillet_about

# geometry WINDOW: "X Y W H" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
                           /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
read -r bx by bw bh < <(geometry "$box")
echo "box at $bx,$by size ${bw}x$bh"

# The dialog's units: the box is 154 x 95 of them inside its frame.
du_x() { echo $(( bx + 3 + $1 * (bw - 6) / 154 )); }
du_y() { echo $(( by + bh - 3 - (95 - $1) * (bh - 6 - 18) / 95 )); }

echo "== dragged by the empty spot below the OK button, it moves"
x=$(du_x 131); y=$(du_y 27)
xdotool mousemove "$x" "$y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove "$(( x + step * 12 ))" "$(( y + step * 8 ))"; done
xdotool mouseup 1
moved() { read -r nx ny _ < <(geometry "$box"); [ "$nx" -eq $(( bx + 120 )) ] && [ "$ny" -eq $(( by + 80 )) ]; }
if ! wait_until 5 moved; then
  echo "the box is at $(geometry "$box"), expected $(( bx + 120 )),$(( by + 80 ))" >&2
  exit 1
fi
read -r bx by bw bh < <(geometry "$box")

echo "== a click on the support link opens exactly its address"
xdotool mousemove "$(du_x 20)" "$(du_y 43)" click 1
wait_until 10 test -s "$E2E_TMP/opened"
opened=$(cat "$E2E_TMP/opened")
if [ "$opened" != "https://quillet.example/" ]; then
  echo "the opener got: $opened" >&2
  exit 1
fi
screenshot quillet_about_visited

echo "== Enter on the box closes it"
xdotool key --clearmodifiers Return
about_gone() { ! about_shown >/dev/null; }
wait_until 10 about_gone
echo "ok"
