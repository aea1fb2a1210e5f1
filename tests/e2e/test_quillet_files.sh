#!/usr/bin/env bash
# The real program and the files it writes and reads: a private history stays private
# and a linked one stays a link, a file-size limit fails the save instead of ending the
# program, a pipe named as the history is refused instead of waited for, and an
# executable in a folder deeper than MAX_PATH keeps its settings beside it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb

# no_window: the program's window did not come; says how the program stands.
no_window() {
  if quillet_alive; then echo "Quillet runs without a window" >&2; else echo "Quillet ended" >&2; fi
  cat "$E2E_TMP/quillet.log" >&2
  return 1
}

# The message box the framework shows: a window named after the program alone.
message_box() { xdotool search --onlyvisible --name '^Quillet$' 2>/dev/null | head -n1 | grep -q .; }

# answer_message_box: waits for the box and presses Return in it.
answer_message_box() {
  wait_until 20 message_box || fail "no message box"
  local box
  box=$(xdotool search --onlyvisible --name '^Quillet$' | head -n1)
  xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box"
  xdotool key --clearmodifiers Return
  wait_until 10 bash -c '! xdotool search --onlyvisible --name "^Quillet\$" | grep -q .'
}

case_private_and_linked() {
  mkdir -p "$E2E_TMP/private/real"
  local real="$E2E_TMP/private/real/history.qlt" link="$E2E_TMP/private/link.qlt"
  $QLT write "$real" "password" >/dev/null
  chmod 600 "$real"
  ln -s real/history.qlt "$link"
  start_quillet "$link"
  HISTORY="$real"
  save_history
  [ "$(stat -c %a "$real")" = 600 ] || fail "the history became $(stat -c %a "$real")"
  [ -L "$link" ] || fail "the link was replaced"
  $QLT expect "$real" "password"
  [ "$(ls -A "$E2E_TMP/private/real")" = history.qlt ] || fail "left: $(ls -A "$E2E_TMP/private/real")"
}

case_file_size_limit() {
  mkdir -p "$E2E_TMP/limit"
  HISTORY="$E2E_TMP/limit/history.qlt"
  $QLT write "$HISTORY" "$(head -c 3000 /dev/zero | tr '\0' x)" >/dev/null
  cp "$HISTORY" "$E2E_TMP/limit.before"
  # One kilobyte: the history opens, and its next save cannot be written.
  (ulimit -f 1 && exec "$QUILLET" "$HISTORY") >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track_case "$QPID"
  wait_until 20 quillet_window || no_window
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
  keys ctrl+s
  answer_message_box
  quillet_alive || fail "the save ended the program"
  cmp -s "$HISTORY" "$E2E_TMP/limit.before" || fail "the old history changed"
  [ "$(ls -A "$E2E_TMP/limit")" = history.qlt ] || fail "left: $(ls -A "$E2E_TMP/limit")"
}

case_pipe_refused() {
  local pipe="$E2E_TMP/pipe.qlt"
  mkfifo "$pipe"
  "$QUILLET" "$pipe" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track_case "$QPID"
  answer_message_box
  wait_until 20 gone "$QPID" || fail "the program did not end after the failed start"
}

case_deep_executable() {
  local deep="$E2E_TMP/deep" i
  for i in $(seq 1 40); do deep="$deep/folder$i"; done
  [ "${#deep}" -gt 260 ] || fail "the folder is only ${#deep} bytes deep"
  mkdir -p "$deep"
  cp "$QUILLET" "$deep/Quillet"
  "$deep/Quillet" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track_case "$QPID"
  wait_until 20 quillet_window || no_window
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
  keys alt+F4
  wait_until 20 gone "$QPID" || fail "the program did not end"
  [ -f "$deep/Quillet.ini" ] || fail "no settings beside the executable"
  [ -z "$(find "$E2E_TMP/deep" -name '*Quillet.ini' ! -path "$deep/Quillet.ini")" ] ||
    fail "settings elsewhere: $(find "$E2E_TMP/deep" -name '*Quillet.ini')"
}

run_case "a private history stays private and a linked one stays a link" case_private_and_linked
run_case "a file-size limit fails the save and the program goes on" case_file_size_limit
run_case "a pipe named as the history is refused, not waited for" case_pipe_refused
run_case "an executable deeper than MAX_PATH keeps its settings beside it" case_deep_executable
cases_summary
