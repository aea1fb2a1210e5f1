#!/usr/bin/env bash
# The unsaved history survives a crash: the real program killed with SIGKILL leaves its
# journal beside its settings, and the next start brings the history back onto the file
# it was made to, modified. A history saved before the kill, or a program that closed
# (also when the user declined to save), leaves nothing to bring back; a second
# program on the same settings keeps no journal and spoils nobody's.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

journal_inserts() { $QLT journal "$E2E_JOURNAL" 2>/dev/null | grep -c '^I '; }
journal_holds() { [ "$(journal_inserts)" -ge "$1" ]; }
# Nothing but the base: the history is the saved file.
journal_at_base() { [ "$($QLT journal "$E2E_JOURNAL" | wc -l)" -eq 1 ]; }
no_journal() { [ ! -e "$E2E_JOURNAL" ]; }

crash() {
  kill -9 "$QPID"
  wait_until 10 gone "$QPID"
}

# The question whether to save the changes: a box captioned with the program's name.
prompt_up() { xdotool search --onlyvisible --name '^Quillet$' >/dev/null 2>&1; }
prompt_gone() { ! prompt_up; }

# asks_to_save KEY: closing asks whether to save (the history is modified); KEY answers.
asks_to_save() {
  keys alt+F4
  wait_until 20 prompt_up || fail "closing did not ask whether to save"
  xdotool key --clearmodifiers "$1"
  wait_until 20 prompt_gone
}

ends_normally() {
  wait_until 20 gone "$QPID" || fail "the program did not end"
  local status=0
  wait "$QPID" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

hundred_back() {
  local f
  f=$(fresh_history hundred)
  start_quillet "$f"
  local want=() i text
  for i in $(seq 1 100); do
    # Every tenth one CP932 cannot hold: it comes back whole, as a wide-text record.
    text="copied text $i"
    [ $((i % 10)) -ne 0 ] || text="copied text $i 😀 é"
    copy_xclip "$text"
    # Each must be read before the next copy takes the clipboard; the journal shows it.
    wait_until 20 journal_holds "$i"
    want=("$text" "${want[@]}")
  done
  crash
  [ -e "$E2E_JOURNAL" ] || fail "the killed program left no journal"
  start_quillet "$f"
  # Brought back modified: closing asks, and Escape keeps the program.
  asks_to_save Escape
  expect_history "${want[@]}"
  journal_at_base
}
run_case "a hundred captured texts come back in order after kill -9" hundred_back

saved_not_back() {
  local f
  f=$(fresh_history saved "in the file")
  start_quillet "$f"
  copy_xclip "captured, then saved"
  wait_until 20 journal_holds 1
  save_history
  wait_until 20 journal_at_base
  crash
  start_quillet "$f"
  # Not modified: closing asks nothing.
  keys alt+F4
  ends_normally
  no_journal || fail "the program closed and left its journal"
  $QLT expect "$f" "captured, then saved" "in the file"
}
run_case "a history saved before the kill is opened as saved" saved_not_back

declined_not_back() {
  local f
  f=$(fresh_history declined "in the file")
  start_quillet "$f"
  copy_xclip "never saved"
  wait_until 20 journal_holds 1
  asks_to_save n
  ends_normally
  no_journal || fail "the journal stayed after the user declined to save"
  $QLT expect "$f" "in the file"
}
run_case "a program closed without saving leaves no journal" declined_not_back

named_window() { xdotool search --onlyvisible --name "^$1 - Quillet\$" >/dev/null 2>&1; }

second_program() {
  local first second
  first=$(fresh_history first)
  second=$(fresh_history second)
  start_quillet "$first"
  copy_xclip "before the second started"
  wait_until 20 journal_holds 1
  "$QUILLET" "$second" >"$E2E_TMP/second.log" 2>&1 &
  local second_pid=$!
  track_case "$second_pid"
  wait_until 20 named_window second.qlt
  copy_xclip "while both ran"
  wait_until 20 journal_holds 2
  kill -9 "$second_pid"
  crash
  # The journal is the first program's: its base and both its captures.
  local base
  base=$($QLT journal "$E2E_JOURNAL" | sed -n 1p)
  [[ "$base" == B*first.qlt* ]] || fail "the journal's base is: $base"
  start_quillet "$first"
  expect_history "while both ran" "before the second started"
}
run_case "a second program on the same settings spoils no journal" second_program

cases_summary
