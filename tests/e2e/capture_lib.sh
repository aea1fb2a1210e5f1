# Helpers of the capture tests: the program on a history file, saving it with Ctrl+S,
# reading the file back, and copying texts with xclip or the test owner. Source it
# after lib.sh; the script's first argument is the program, the second the test owner.

QUILLET="$(realpath "$1")"
CLIPOWNER="$2"

on_default_settings "$QUILLET"
QLT="python3 $E2E_DIR/qlt.py"
CASES_FAILED=()

# Copies of a text made here count from 0; each gets its own file in E2E_TMP.
COPY_SEQ=0

# case_begin NAME / case_end: report each case; a failed case is remembered and the
# script goes on with the next one, failing at the end.
case_begin() {
  CASE_NAME="$1"
  echo "== $CASE_NAME"
}

case_result() {
  if [ "$1" -eq 0 ]; then
    echo "-- passed: $CASE_NAME"
  else
    echo "-- FAILED: $CASE_NAME"
    CASES_FAILED+=("$CASE_NAME")
    screenshot "failed_$(echo "$CASE_NAME" | tr -c 'a-zA-Z0-9\n' '_')"
  fi
}

# track_case PID: a process of the running case, ended when the case ends.
track_case() {
  track "$1"
  echo "$1" >> "$E2E_TMP/case_pids"
}

end_case_processes() {
  local pid
  [ -f "$E2E_TMP/case_pids" ] || return 0
  while read -r pid; do kill "$pid" 2>/dev/null || true; done < "$E2E_TMP/case_pids"
  while read -r pid; do wait_until 10 gone "$pid" || kill -9 "$pid" 2>/dev/null || true; done \
    < "$E2E_TMP/case_pids"
  rm -f "$E2E_TMP/case_pids"
  # A program ended this way leaves its journal, which the next case must not find.
  rm -f "$E2E_JOURNAL"
}

# run_case NAME FUNCTION: runs FUNCTION in a subshell with errexit, so that the first
# failing command ends that case only; then ends every process the case started, so
# that the next case finds an empty clipboard and no journal.
run_case() {
  case_begin "$1"
  # Not part of an || list: errexit would be ignored inside the subshell then.
  ( set -e; "$2" )
  case_result "$?"
  end_case_processes
}

cases_summary() {
  if [ ${#CASES_FAILED[@]} -ne 0 ]; then
    echo "failed cases:"
    printf '  %s\n' "${CASES_FAILED[@]}"
    return 1
  fi
  echo "all cases passed"
}

fail() {
  echo "$*" >&2
  return 1
}

# fresh_history NAME [TEXT...]: a history file holding these texts; prints its path.
fresh_history() {
  local f="$E2E_TMP/$1.qlt"
  shift
  $QLT write "$f" "$@"
  echo "$f"
}

quillet_window() { xdotool search --onlyvisible --name ' - Quillet$' 2>/dev/null | head -n1 | grep -q .; }

# launch_quillet FILE: starts the program on the history FILE and returns at once;
# sets QPID and HISTORY.
launch_quillet() {
  HISTORY="$1"
  "$QUILLET" "$HISTORY" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track_case "$QPID"
}

# shown_quillet: waits for the program's window and gives it the focus; sets WID.
shown_quillet() {
  wait_until 20 quillet_window || { cat "$E2E_TMP/quillet.log" >&2; return 1; }
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
  focus_quillet
}

# start_quillet FILE: runs the program on the history FILE; sets QPID, WID and HISTORY.
start_quillet() {
  launch_quillet "$1"
  shown_quillet
}

quillet_alive() { kill -0 "$QPID" 2>/dev/null; }

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; }

focus_quillet() {
  has_focus && return 0
  xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || xdotool windowfocus --sync "$WID"
  wait_until 10 has_focus
}

# keys KEY...: key strokes to the program's window through the keyboard.
keys() {
  focus_quillet
  xdotool key --clearmodifiers "$@"
}

file_stamp() { stat -c '%i %.9Y %s' "$HISTORY" 2>/dev/null; }
stamp_changed() { [ "$(file_stamp)" != "$1" ]; }

# save_history: Ctrl+S, then waits until the file has been written anew.
save_history() {
  local before
  before=$(file_stamp)
  keys ctrl+s
  wait_until 20 stamp_changed "$before" || fail "Ctrl+S did not write $HISTORY"
  $QLT check "$HISTORY" >/dev/null
}

# copy_xclip TEXT: puts TEXT on the clipboard with xclip, which stays the owner until
# another program takes the selection.
copy_xclip() {
  local f="$E2E_TMP/copy_$COPY_SEQ"
  COPY_SEQ=$((COPY_SEQ + 1))
  printf '%s' "$1" > "$f"
  copy_xclip_file "$f"
}

copy_xclip_file() {
  xclip -selection clipboard -i -quiet < "$1" >"$1.log" 2>&1 &
  XCLIP_PID=$!
  track_case "$XCLIP_PID"
}

# top_is TEXT: saves and compares item 0 with TEXT.
top_is() {
  save_history >/dev/null 2>&1 || return 1
  [ "$($QLT count "$HISTORY")" -gt 0 ] || return 1
  [ "$($QLT item "$HISTORY" 0)" = "$1" ]
}

# wait_top TEXT: polls (saving each time) until TEXT is item 0.
wait_top() {
  wait_until 20 top_is "$1" || {
    echo "item 0 never became: $1" >&2
    $QLT list "$HISTORY" 2>/dev/null | head -n 5 >&2
    return 1
  }
}

# expect_history TEXT...: saves and checks that the history is exactly these texts.
expect_history() {
  save_history
  $QLT expect "$HISTORY" "$@"
}

# owner_said LOG LINE: whether the test owner wrote LINE.
owner_said() { grep -qx "$2" "$1"; }

# start_owner NAME MODE [FILE]: runs the test owner; its lines go to E2E_TMP/NAME.log;
# waits until it owns the clipboard. Sets OWNER_PID and OWNER_LOG.
start_owner() {
  local name="$1"
  shift
  OWNER_LOG="$E2E_TMP/$name.log"
  "$CLIPOWNER" "$@" >"$OWNER_LOG" 2>&1 &
  OWNER_PID=$!
  track_case "$OWNER_PID"
  wait_until 10 owner_said "$OWNER_LOG" owned
}
