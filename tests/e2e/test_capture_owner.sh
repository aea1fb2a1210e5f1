#!/usr/bin/env bash
# Owners that fail the program while it reads: one that never answers, one that stops
# in the middle of an incremental transfer, each either killed or left hanging. The
# program must keep capturing the copies that follow, and keep nothing of a text that
# did not arrive whole.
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

cases_summary
