#!/usr/bin/env bash
# Typing into the real program's dialogs on a private X server with real key events:
# each key types its character once, Japanese text arrives once, and the key that chose
# a menu item opening a dialog types nothing into that dialog. What was typed is read
# back through what the program does with it: the item the find selects (copied to the
# clipboard), the interval the options sheet writes, the file Save As writes and the
# face the font dialog chooses.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

# dialog_up TITLE: waits until a window of this title is shown.
dialog_up() {
  wait_until 20 xdotool search --onlyvisible --name "^$1\$" || fail "no window \"$1\" came up"
}
dialog_gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# type_text TEXT: types TEXT with one key press and release per character.
type_text() { xdotool type --delay 20 -- "$1"; }

clipboard_is_text() { [ "$(timeout 5 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null)" = "$1" ]; }

# with_symbols SYM...: free keycodes get these keysyms, as a layout that has them would.
# xdotool then types them with keys of their own; a key it maps for one press only may
# already be unmapped when the program looks it up.
with_symbols() {
  local free sym i=0
  free=($(xmodmap -pke | awk 'NF == 3 && $2 >= 100 { print $2 }'))
  [ ${#free[@]} -ge $# ] || fail "fewer than $# free keycodes"
  MAPPED=()
  for sym in "$@"; do
    xmodmap -e "keycode ${free[$i]} = $sym"
    MAPPED+=("${free[$i]}")
    i=$((i + 1))
  done
}
without_symbols() {
  local kc
  for kc in "${MAPPED[@]}"; do xmodmap -e "keycode $kc ="; done
}

# find_copies WORD ITEM: finds WORD from the item after the selection on, round to the
# top, and copies the item found, which must be ITEM.
find_copies() {
  keys ctrl+f
  dialog_up "検索"
  type_text "$1"
  xdotool key Return Escape
  wait_until 20 dialog_gone "検索"
  keys ctrl+c
  wait_until 20 clipboard_is_text "$2" || {
    echo "finding \"$1\" copied: $(timeout 5 xclip -selection clipboard -o 2>/dev/null)" >&2
    return 1
  }
}

typed_find() {
  start_quillet "$(fresh_history find "zulu" "say hello to everyone" "日本語の文字" "alpha")"
  find_copies "hello" "say hello to everyone"
  with_symbols U65E5 U672C
  find_copies "日本" "日本語の文字"
  without_symbols
}
run_case "words typed into the find dialog are found" typed_find

ini_holds() { grep -qx "$1" "$E2E_INI"; }

typed_interval() {
  start_quillet "$(fresh_history options)"
  # Edit, Options: the menu's access keys, then the interval edit after the check box.
  keys alt+e o
  dialog_up "ｵﾌﾟｼｮﾝ"
  xdotool key Tab
  type_text "45"
  xdotool key Return
  wait_until 20 ini_holds "AutoSavePerSec=45" || {
    echo "the settings file holds:" >&2
    cat "$E2E_INI" >&2
    return 1
  }
}
run_case "an interval typed into the options sheet is written" typed_interval

typed_file_name() {
  start_quillet "$(fresh_history saveas "kept text")"
  local target="$E2E_TMP/typed-name.qlt"
  # File, Save As: the A that chose the item must not start the file name.
  keys alt+f a
  dialog_up "名前を付けて保存"
  type_text "$target"
  xdotool key Return
  wait_until 20 test -s "$target" || {
    echo "no file written at $target; the folder holds:" >&2
    ls -a "$E2E_TMP" >&2
    return 1
  }
  $QLT expect "$target" "kept text"
}
run_case "a file name typed into Save As is where the history is saved" typed_file_name

typed_face() {
  start_quillet "$(fresh_history font)"
  # View, Font: the F that chose the item must not start the face name.
  keys alt+v f
  dialog_up "フォント"
  type_text "IPAGothic"
  xdotool key Return
  wait_until 20 dialog_gone "フォント"
  # The font laid the list out anew, which counts as a change: leave it unsaved.
  keys alt+F4
  dialog_up "Quillet"
  xdotool key n
  wait_until 20 gone "$QPID" || fail "the program did not end"
  ini_holds "FontFace=IPAGothic" || {
    echo "the settings file holds:" >&2
    cat "$E2E_INI" >&2
    return 1
  }
}
run_case "a face name typed into the font dialog is chosen" typed_face

cases_summary
