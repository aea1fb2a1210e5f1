#!/usr/bin/env bash
# Owners that fail the program while it reads: one that never answers, one that stops
# in the middle of an incremental transfer, each either killed or left hanging, and one
# that sends a byte a second for ever. The program must keep capturing the copies that
# follow, keep nothing of a text that did not arrive whole, and show its window at once
# whoever holds the clipboard when it starts.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

PARTIAL="$E2E_TMP/partial.txt"
python3 -c "import sys; sys.stdout.write(''.join(f'{i:07d} partial text\n' for i in range(40000)))" \
  > "$PARTIAL"

# owner_fails NAME MODE KILL: an owner in MODE (silent or incr) holds the clipboard until
# the program has asked it for the text; then it is killed with SIGKILL (KILL=kill) or
# left hanging (KILL=hang) while another program copies.
owner_fails() {
  local name="$1" mode="$2" how="$3"
  $QLT write "$E2E_TMP/$name.qlt"
  start_quillet "$E2E_TMP/$name.qlt"
  copy_xclip "before the $name owner"
  wait_top "before the $name owner"
  if [ "$mode" = silent ]; then
    start_owner "$name" silent
    wait_until 20 grep -q '^request ' "$OWNER_LOG"
  else
    start_owner "$name" incr "$PARTIAL"
    wait_until 20 owner_said "$OWNER_LOG" "chunk 1"
  fi
  if [ "$how" = kill ]; then
    kill -9 "$OWNER_PID"
    wait_until 10 gone "$OWNER_PID"
  fi
  copy_xclip "after the $name owner"
  wait_top "after the $name owner"
  copy_xclip "once more after the $name owner"
  wait_top "once more after the $name owner"
  expect_history "once more after the $name owner" "after the $name owner" "before the $name owner"
  quillet_alive
}

silent_killed() { owner_fails silent_killed silent kill; }
silent_hanging() { owner_fails silent_hanging silent hang; }
incr_killed() { owner_fails incr_killed incr kill; }
incr_hanging() { owner_fails incr_hanging incr hang; }

run_case "an owner that never answers is killed while the program waits" silent_killed
run_case "an owner that never answers stays while another program copies" silent_hanging
run_case "an owner killed in the middle of an incremental transfer" incr_killed
run_case "an owner that stops in the middle of an incremental transfer" incr_hanging

TRICKLED="$E2E_TMP/trickled.txt"
printf 'a text that comes one byte a second' > "$TRICKLED"
# What the trickling owner announces: at the slowest pace a read may keep, its transfer
# would take many seconds.
ANNOUNCED=100000000

# elapsed_below MS START WHAT: the time since START (now_ms) is below MS.
elapsed_below() {
  local took=$(( $(now_ms) - $2 ))
  echo "$3 after $took ms"
  [ "$took" -lt "$1" ] || fail "$3 took $took ms, $1 ms at most"
}

trickle_then_copy() {
  $QLT write "$E2E_TMP/trickle.qlt"
  start_quillet "$E2E_TMP/trickle.qlt"
  copy_xclip "before the trickling owner"
  wait_top "before the trickling owner"
  start_owner trickle trickle "$TRICKLED" "$ANNOUNCED"
  wait_until 20 owner_said "$OWNER_LOG" "chunk 2"
  local start
  start=$(now_ms)
  copy_xclip "after the trickling owner"
  wait_top "after the trickling owner"
  elapsed_below 3000 "$start" "the copy after the trickling owner was captured"
  expect_history "after the trickling owner" "before the trickling owner"
  # Left hanging, not killed: it still sends to whoever asked.
  ! gone "$OWNER_PID"
  quillet_alive
}
run_case "a copy after an owner that trickles for ever is captured at once" trickle_then_copy

trickle_at_start() {
  start_owner trickle_start trickle "$TRICKLED" "$ANNOUNCED"
  $QLT write "$E2E_TMP/trickle_start.qlt" "kept"
  local start
  start=$(now_ms)
  launch_quillet "$E2E_TMP/trickle_start.qlt"
  wait_until 20 quillet_window
  elapsed_below 500 "$start" "the window showed"
  # It did ask for the text.
  owner_said "$OWNER_LOG" "request UTF8_STRING"
  shown_quillet
  copy_xclip "after a start on a trickling owner"
  wait_top "after a start on a trickling owner"
  expect_history "after a start on a trickling owner" "kept"
}
run_case "a trickling owner at the start does not hold the window back" trickle_at_start

# One byte, then the end a second later: slow, but within the pace a read must keep.
slow_text_at_start() {
  printf 'z' > "$E2E_TMP/slow"
  start_owner slow_start trickle "$E2E_TMP/slow"
  $QLT write "$E2E_TMP/slow_start.qlt" "kept"
  local start
  start=$(now_ms)
  launch_quillet "$E2E_TMP/slow_start.qlt"
  wait_until 20 quillet_window
  elapsed_below 500 "$start" "the window showed"
  shown_quillet
  # The text that was on the clipboard at the start comes in late, on top.
  wait_top "z"
  expect_history "z" "kept"
}
run_case "a text that arrives slowly at the start still goes to the top" slow_text_at_start

cases_summary
