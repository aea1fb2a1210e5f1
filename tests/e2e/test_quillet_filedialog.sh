#!/usr/bin/env bash
# The file dialog of the real program on a private X server: the look-in list drops
# over the other windows, a click in it opens the folder above, and the history is
# saved there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
on_default_settings "$quillet"

start_xvfb
mkdir -p "$E2E_TMP/files/sub"
(cd "$E2E_TMP/files/sub" && exec "$quillet") >"$E2E_TMP/quillet.log" 2>&1 &
QPID=$!
track "$QPID"
wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)

echo "== Ctrl+S on a new history asks for a name in the current folder"
xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers ctrl+s
wait_until 20 xdotool search --onlyvisible --name '名前を付けて保存'
DID=$(xdotool search --onlyvisible --name '名前を付けて保存' | head -n1)

# The windows on the screen, one "id geometry" a line.
windows() { xwininfo -root -children | awk '/^ +0x/ {print $1, $(NF-1)}' | sort; }

echo "== Alt+I and F4 drop the look-in list; a click on the folder above opens it"
windows > "$E2E_TMP/before"
xdotool key --clearmodifiers alt+i
xdotool key --clearmodifiers F4
list_shown() {
  windows > "$E2E_TMP/after"
  comm -13 "$E2E_TMP/before" "$E2E_TMP/after" | grep -q .
}
wait_until 20 list_shown
# The new window is the dropped list: the root, then each folder down to sub.
read -r list geometry < <(comm -13 "$E2E_TMP/before" "$E2E_TMP/after" | head -n1)
echo "dropped list: $geometry"
IFS='x+' read -r w h x y <<<"$geometry"
levels=$(( $(echo "$E2E_TMP/files/sub" | tr -cd '/' | wc -c) + 1 ))
item=$(( (h - 2) / levels ))
xdotool mousemove $((x + 30)) $((y + 1 + (levels - 2) * item + item / 2)) click 1
list_hidden() { xwininfo -id "$list" | grep -q 'IsUnMapped'; }
wait_until 20 list_hidden
screenshot file_dialog_parent

echo "== Enter saves the history under its own name in that folder"
xdotool key --clearmodifiers Return
wait_until 20 test -s "$E2E_TMP/files/History.qlt"
test ! -e "$E2E_TMP/files/sub/History.qlt"
wait_until 20 bash -c "! xdotool search --onlyvisible --name '名前を付けて保存'"
echo "passed"
