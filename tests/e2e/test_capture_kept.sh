#!/usr/bin/env bash
# The clipboard outlives the program that copied, with the real program running: a
# text copied with xclip can still be pasted once xclip has ended, without a second
# entry in the history, and at the program's end its own text goes to a clipboard
# manager (the test owner's manager), which then serves it.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

fresh_history() {
  local f="$E2E_TMP/$1.qlt"
  shift
  $QLT write "$f" "$@"
  echo "$f"
}

clipboard_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }

kept_after_xclip() {
  start_quillet "$(fresh_history kept "older")"
  copy_xclip "copied, then xclip ended"
  wait_top "copied, then xclip ended"
  kill "$XCLIP_PID"
  wait_until 10 gone "$XCLIP_PID"
  wait_until 10 clipboard_is "copied, then xclip ended" || fail "the text went with xclip"
  timeout 5 xclip -selection clipboard -o -t TARGETS | grep -qx UTF8_STRING
  # Keeping the text is no new copy.
  expect_history "copied, then xclip ended" "older"
  # And another copy replaces it as before.
  copy_xclip "第二のコピー"
  wait_top "第二のコピー"
  expect_history "第二のコピー" "copied, then xclip ended" "older"
}
run_case "a text copied with xclip is still there after xclip ends" kept_after_xclip

# top_is_file FILE: saves and compares item 0 with the file's bytes.
top_is_file() {
  save_history >/dev/null 2>&1 || return 1
  cmp -s <($QLT item "$HISTORY" 0) "$1"
}

clipboard_is_file() { timeout 10 xclip -selection clipboard -o 2>/dev/null | cmp -s - "$1"; }

# A long text is held once, the program's CP932 form standing for it: the clipboard
# still gives it back whole, in UTF-8, once its owner has gone.
long_kept_after_xclip() {
  local long="$E2E_TMP/long.txt"
  python3 -c '
import sys
line = "長いテキストの行 long line of text 0123456789\n"
out, size = [], 0
while size < 8 * 1024 * 1024:
    out.append(str(len(out)) + line)
    size += len(out[-1].encode())
sys.stdout.write("".join(out))' > "$long"
  start_quillet "$(fresh_history kept_long "older")"
  copy_xclip_file "$long"
  wait_until 30 top_is_file "$long" || fail "the long text never came to the top"
  kill "$XCLIP_PID"
  wait_until 10 gone "$XCLIP_PID"
  wait_until 20 clipboard_is_file "$long" || fail "the long text went with xclip"
  [ "$($QLT count "$HISTORY")" = 2 ] || fail "keeping the long text made another entry"
}
run_case "a long text copied with xclip is still there whole after xclip ends" long_kept_after_xclip

handed_to_manager() {
  local saved="$E2E_TMP/saved.txt"
  start_owner manager manager "$saved"
  local manager_log="$OWNER_LOG"
  start_quillet "$(fresh_history handed "渡すテキスト" "other")"
  # Copy puts item 0 on the clipboard: the program owns it now.
  keys Home ctrl+c
  wait_until 10 clipboard_is "渡すテキスト" || fail "the program's copy is not on the clipboard"
  save_history
  keys alt+F4
  wait_until 20 gone "$QPID" || fail "the program did not end"
  owner_said "$manager_log" saved || { cat "$manager_log" >&2; fail "nothing was handed over"; }
  [ "$(cat "$saved")" = "渡すテキスト" ] || fail "the manager saved: $(cat "$saved")"
  wait_until 10 clipboard_is "渡すテキスト" || fail "the manager does not serve the text"
}
run_case "at the end the program's text goes to a clipboard manager" handed_to_manager

cases_summary
