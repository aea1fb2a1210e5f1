#!/usr/bin/env bash
# Japanese typed through a real input method (uim's XIM bridge with Anthy), on the real
# program: the composed text arrives in the find dialog's field once, and the search
# finds the item that holds it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

for tool in uim-xim localedef; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/deps.sh test)" >&2; exit 1; }
done

# The input method works in a Japanese locale, made here for this test alone.
export LOCPATH="$E2E_TMP/locale"
mkdir -p "$LOCPATH"
localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" || { echo "cannot make the ja_JP.UTF-8 locale" >&2; exit 1; }
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 XMODIFIERS=@im=uim
# uim reads its settings from the home folder: the defaults, from an empty one.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME"

start_xvfb || exit 1
start_wm || exit 1

im_running() { xprop -root XIM_SERVERS 2>/dev/null | grep -q '@server=uim'; }

find_typed() {
  uim-xim --engine=anthy >"$E2E_TMP/uim.log" 2>&1 &
  track_case $!
  wait_until 10 im_running || { cat "$E2E_TMP/uim.log" >&2; fail "the input method did not start"; }
  local f="$E2E_TMP/typed.qlt"
  $QLT write "$f" zero "日本語のテキスト" two
  start_quillet "$f"
  keys ctrl+f
  finder() { xdotool search --onlyvisible --name '^検索$'; }
  wait_until 10 finder || fail "no find dialog"
  local dialog
  dialog=$(finder | head -n1)
  xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
  # Shift+Space turns the input method on; Space converts, Return commits.
  xdotool key --clearmodifiers shift+space
  xdotool type --delay 30 nihongo
  xdotool key --clearmodifiers space Return
  # The field holds the text once: copied from it, it is exactly that.
  xdotool key --clearmodifiers shift+space ctrl+a ctrl+c
  clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
  wait_until 10 clipboard_is "日本語" || fail "the field holds: $(timeout 5 xclip -selection clipboard -o)"
  # Find Next selects the item; Copy of the list then takes it.
  xdotool key --clearmodifiers Return Escape
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^検索$'"
  keys ctrl+c
  wait_until 10 clipboard_is "日本語のテキスト" || fail "the search did not find the item"
}
run_case "composed Japanese in the find dialog finds the item" find_typed

cases_summary
