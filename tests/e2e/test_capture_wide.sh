#!/usr/bin/env bash
# Texts CP932 cannot hold go through the real program whole: copied in with xclip, they
# stay apart from each other, Copy gives each back as it came, the history file stores
# each as a wide-text record of the original, and opening that file keeps the
# originals. A history of texts CP932 holds is written as it always was.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

CAFE="café"
EURO="€5 ½"
GRIN="😀 smile"
HANGUL="안녕하세요"
PARTY="🎉 smile"
# CP932 holds these, although '\' and '~' also stand in for characters it lacks.
PLAIN='C:\dir ~user? 日本語'

clipboard_reads() { timeout 5 xclip -selection clipboard -o -t UTF8_STRING > "$1" 2>/dev/null; }
clipboard_is() {
  printf '%s' "$1" > "$E2E_TMP/clip_want"
  clipboard_reads "$E2E_TMP/clip_out" && cmp -s "$E2E_TMP/clip_want" "$E2E_TMP/clip_out"
}

# copy_back KEYS... TEXT: selects with the keys, Ctrl+C, and waits until the clipboard
# gives TEXT and the history has it on top.
copy_back() {
  local text="${*: -1}"
  keys "${@:1:$#-1}" ctrl+c
  wait_until 20 clipboard_is "$text" || {
    echo "the clipboard holds:" >&2
    od -c "$E2E_TMP/clip_out" | head -n 5 >&2
    return 1
  }
  wait_top "$text"
}

# has_bytes FILE HEX: FILE holds these bytes somewhere.
has_bytes() {
  python3 -c 'import sys; sys.exit(bytes.fromhex(sys.argv[2]) not in open(sys.argv[1], "rb").read())' "$1" "$2"
}

lossy_texts_round_trip() {
  $QLT write "$E2E_TMP/wide.qlt"
  start_quillet "$E2E_TMP/wide.qlt"
  local text
  for text in "$CAFE" "$EURO" "$GRIN" "$HANGUL" "$PARTY" "$PLAIN"; do
    copy_xclip "$text"
    wait_top "$text"
  done
  expect_history "$PLAIN" "$PARTY" "$HANGUL" "$GRIN" "$EURO" "$CAFE"

  # The same text again is only selected: the owner reports when it has been read.
  printf '%s' "$GRIN" > "$E2E_TMP/grin"
  start_owner again serve "$E2E_TMP/grin"
  wait_until 20 owner_said "$OWNER_LOG" "served UTF8_STRING"
  expect_history "$PLAIN" "$PARTY" "$HANGUL" "$GRIN" "$EURO" "$CAFE"
  copy_back "$GRIN"
  expect_history "$GRIN" "$PLAIN" "$PARTY" "$HANGUL" "$EURO" "$CAFE"

  # Each text from the bottom, put back on the clipboard as it came.
  for text in "$CAFE" "$EURO" "$HANGUL" "$PARTY" "$PLAIN" "$GRIN"; do
    copy_back End "$text"
  done
  expect_history "$GRIN" "$PLAIN" "$PARTY" "$HANGUL" "$EURO" "$CAFE"

  # The file, byte for byte: the wide records of the originals, and the CP932 record
  # of the text CP932 holds. 😀 smile is 0xFF 0xFFFE, 8 units, then UTF-16LE.
  $QLT write "$E2E_TMP/want.qlt" "$GRIN" "$PLAIN" "$PARTY" "$HANGUL" "$EURO" "$CAFE"
  cmp "$HISTORY" "$E2E_TMP/want.qlt"
  has_bytes "$HISTORY" "fffeff083dd800de200073006d0069006c006500"
  has_bytes "$HISTORY" "fffeff04630061006600e900"
  has_bytes "$HISTORY" "14433a5c646972207e757365723f2093fa967b8cea"
}
run_case "texts CP932 cannot hold are captured, copied back and saved whole" lossy_texts_round_trip

opened_originals_are_kept() {
  $QLT write "$E2E_TMP/opened.qlt" "$PLAIN" "$HANGUL" "$GRIN" "$PARTY" "$CAFE"
  cp "$E2E_TMP/opened.qlt" "$E2E_TMP/opened_before.qlt"
  start_quillet "$E2E_TMP/opened.qlt"
  save_history
  cmp "$HISTORY" "$E2E_TMP/opened_before.qlt"
  copy_back Home Down Down Down "$PARTY"
  copy_back End "$CAFE"
  expect_history "$CAFE" "$PARTY" "$PLAIN" "$HANGUL" "$GRIN"
  # A text read from the file stays apart from its twin in CP932 bytes.
  copy_xclip "? smile"
  wait_top "? smile"
  expect_history "? smile" "$CAFE" "$PARTY" "$PLAIN" "$HANGUL" "$GRIN"
}
run_case "opening a file with wide records keeps the originals" opened_originals_are_kept

cp932_file_unchanged() {
  local base="$E2E_TMP/cp932.qlt"
  $QLT write "$base" "$PLAIN" "半角ｶﾅ and ASCII" "～＼" "? smile" "caf?"
  cp "$base" "$E2E_TMP/cp932_open.qlt"
  start_quillet "$E2E_TMP/cp932_open.qlt"
  save_history
  cmp "$HISTORY" "$base"
  copy_back End "caf?"
  copy_back Home Down "$PLAIN"
  $QLT write "$E2E_TMP/cp932_want.qlt" "$PLAIN" "caf?" "半角ｶﾅ and ASCII" "～＼" "? smile"
  save_history
  cmp "$HISTORY" "$E2E_TMP/cp932_want.qlt"
}
run_case "a history of texts CP932 holds is written as before" cp932_file_unchanged

cases_summary
