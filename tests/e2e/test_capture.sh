#!/usr/bin/env bash
# The real program captures the clipboard of a private X server: texts copied by other
# programs go to the top of the history, a repeated text is only selected, Copy puts an
# item back on the clipboard, Ctrl+T stops and resumes the capture, and Ctrl+S writes
# the history file byte for byte. Each case runs its own program on its own file.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

copied_text_on_top() {
  start_quillet "$(fresh_history copied)"
  expect_history
  copy_xclip "first text"
  wait_top "first text"
  copy_xclip "second text, with a longer line than the first one"
  wait_top "second text, with a longer line than the first one"
  copy_xclip "第三のテキスト"
  wait_top "第三のテキスト"
  expect_history "第三のテキスト" "second text, with a longer line than the first one" "first text"
}
run_case "a text copied with xclip stands at the top of the history" copied_text_on_top

repeated_text_selected() {
  start_quillet "$(fresh_history repeated)"
  copy_xclip "alpha"
  wait_top "alpha"
  copy_xclip "beta"
  wait_top "beta"
  # The owner reports when the program has read the repeated text.
  printf 'alpha' > "$E2E_TMP/alpha"
  start_owner repeat serve "$E2E_TMP/alpha"
  wait_until 20 owner_said "$OWNER_LOG" "served UTF8_STRING"
  expect_history "beta" "alpha"
  # Copy takes the selected item: the repeated text must be the one selected.
  keys ctrl+c
  wait_top "alpha"
  expect_history "alpha" "beta"
  copy_xclip "gamma"
  wait_top "gamma"
  expect_history "gamma" "alpha" "beta"
}
run_case "the same text copied again is only selected" repeated_text_selected

clipboard_reads() { timeout 5 xclip -selection clipboard -o -t UTF8_STRING > "$1" 2>/dev/null; }
clipboard_is() { clipboard_reads "$E2E_TMP/clip_out" && cmp -s "$1" "$E2E_TMP/clip_out"; }

# Another program copies the very text the program put on the clipboard, while the
# program still owns it: that is a copy like any other.
own_text_copied_again() {
  start_quillet "$(fresh_history own_again "first" "x" "third")"
  printf 'x' > "$E2E_TMP/x"
  keys Home Down ctrl+c
  wait_until 20 clipboard_is "$E2E_TMP/x"
  expect_history "x" "first" "third"
  keys Down
  # xclip counts the requests for the text, and says so when waiting for the next.
  xclip -selection clipboard -i -verbose < "$E2E_TMP/x" > "$E2E_TMP/xclip_x.log" 2>&1 &
  track_case $!
  wait_until 20 grep -q "request number 2" "$E2E_TMP/xclip_x.log"
  # Copy takes the selected item: the repeated text must be the one selected.
  keys ctrl+c
  expect_history "x" "first" "third"
}
run_case "our own text copied again by another program is selected" own_text_copied_again

JAPANESE="日本語のテキスト：漢字、ひらがな、カタカナ、ｶﾀｶﾅ（半角）と ASCII 123"

copy_back() {
  start_quillet "$(fresh_history copyback "plain ascii text" "$JAPANESE" "third item")"
  expect_history "plain ascii text" "$JAPANESE" "third item"
  printf '%s' "$JAPANESE" > "$E2E_TMP/japanese"
  keys Home Down ctrl+c
  wait_until 20 clipboard_is "$E2E_TMP/japanese" || {
    echo "the clipboard holds:" >&2
    od -c "$E2E_TMP/clip_out" | head -n 5 >&2
    return 1
  }
  expect_history "$JAPANESE" "plain ascii text" "third item"
  # The program's own copy is not taken in again, and the next one from outside is.
  copy_xclip "copied after the program's own copy"
  wait_top "copied after the program's own copy"
  expect_history "copied after the program's own copy" "$JAPANESE" "plain ascii text" "third item"
  keys End ctrl+c
  printf 'third item' > "$E2E_TMP/third"
  wait_until 20 clipboard_is "$E2E_TMP/third"
  expect_history "third item" "copied after the program's own copy" "$JAPANESE" "plain ascii text"
}
run_case "Copy in the program puts the selected text on the clipboard" copy_back

stop_and_resume() {
  start_quillet "$(fresh_history stopped)"
  copy_xclip "before the stop"
  wait_top "before the stop"
  keys ctrl+t
  # A save after the key shows that the key has been handled.
  save_history
  printf 'copied while stopped' > "$E2E_TMP/stopped1"
  start_owner stopped1 serve "$E2E_TMP/stopped1"
  # When the program reads the clipboard while stopped, the read must be over before the
  # resume; when it does not read, nothing is pending and the wait just ends.
  wait_until 5 owner_said "$OWNER_LOG" "served UTF8_STRING" || true
  printf 'on the clipboard at resume' > "$E2E_TMP/stopped2"
  start_owner stopped2 serve "$E2E_TMP/stopped2"
  wait_until 5 owner_said "$OWNER_LOG" "served UTF8_STRING" || true
  expect_history "before the stop"
  keys ctrl+t
  save_history
  expect_history "before the stop"
  copy_xclip "after the resume"
  wait_top "after the resume"
  expect_history "after the resume" "before the stop"
}
run_case "Ctrl+T stops the capture and Ctrl+T again resumes it" stop_and_resume

# file_is FILE TEXT...: the saved history is byte for byte the file of these texts.
file_is() {
  local want="$E2E_TMP/want.qlt"
  $QLT write "$want" "${@:2}"
  cmp "$1" "$want"
}

saved_bytes() {
  start_quillet "$(fresh_history bytes)"
  save_history
  printf '\x14Quillet version 1.00\x00\x00' > "$E2E_TMP/empty_want"
  cmp "$HISTORY" "$E2E_TMP/empty_want"
  copy_xclip "de"
  wait_top "de"
  copy_xclip "abc"
  wait_top "abc"
  printf '\x14Quillet version 1.00\x02\x00\x03abc\x02de' > "$E2E_TMP/two_want"
  cmp "$HISTORY" "$E2E_TMP/two_want"
  # Each length where the length prefix changes its form.
  local n texts=()
  for n in 254 255 65533 65534 70000; do
    python3 -c "import sys; sys.stdout.write(chr(97 + $n % 26) * $n)" > "$E2E_TMP/len_$n"
    copy_xclip_file "$E2E_TMP/len_$n"
    wait_until 20 top_is_file "$E2E_TMP/len_$n"
    texts=("@$E2E_TMP/len_$n" "${texts[@]}")
  done
  save_history
  file_is "$HISTORY" "${texts[@]}" "abc" "de"
}
top_is_file() {
  save_history >/dev/null 2>&1 || return 1
  $QLT item "$HISTORY" 0 | cmp -s - "$1"
}
run_case "Ctrl+S writes the captured texts in the history file format" saved_bytes

long_count() {
  local base="$E2E_TMP/many.qlt"
  $QLT generate "$base" 65534
  cp "$base" "$E2E_TMP/long_count.qlt"
  start_quillet "$E2E_TMP/long_count.qlt"
  save_history
  cmp "$HISTORY" "$base"
  copy_xclip "the item that makes the count long"
  wait_top "the item that makes the count long"
  $QLT prepend "$E2E_TMP/want.qlt" "$base" "the item that makes the count long"
  cmp "$HISTORY" "$E2E_TMP/want.qlt"
}
run_case "a history of 65535 texts is saved with the long count" long_count

cases_summary
