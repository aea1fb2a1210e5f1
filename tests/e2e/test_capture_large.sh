#!/usr/bin/env bash
# A text of 20 MB goes through the clipboard into the history and back out whole: both
# directions are incremental transfers, compared by their hashes.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

BIG="$E2E_TMP/big.txt"
# Lines of Japanese and ASCII with a line number each, so that no two chunks agree.
python3 - "$BIG" <<'EOF'
import sys
size = 20 * 1024 * 1024
with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as f:
    written, i = 0, 0
    while written < size:
        line = f"{i:08d} 大きなテキストの行です。ｶﾀｶﾅ and ASCII words, tab\there.\n"
        f.write(line)
        written += len(line.encode("utf-8"))
        i += 1
EOF
BIG_HASH=$(sha256sum < "$BIG" | cut -d' ' -f1)
echo "text: $(stat -c %s "$BIG") bytes of UTF-8"

top_hash_is() {
  save_history >/dev/null 2>&1 || return 1
  [ "$($QLT item "$HISTORY" 0 | sha256sum | cut -d' ' -f1)" = "$1" ]
}

clipboard_hash_is() {
  [ "$(timeout 20 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null \
       | sha256sum | cut -d' ' -f1)" = "$1" ]
}

big_text_both_ways() {
  $QLT write "$E2E_TMP/large.qlt"
  start_quillet "$E2E_TMP/large.qlt"
  copy_xclip_file "$BIG"
  wait_until 60 top_hash_is "$BIG_HASH" || fail "the 20 MB text did not arrive whole"
  expect_history "@$BIG"
  # A small text on top, so that Copy of the large one writes the clipboard.
  copy_xclip "a small text"
  wait_top "a small text"
  expect_history "a small text" "@$BIG"
  keys Home Down ctrl+c
  wait_until 60 clipboard_hash_is "$BIG_HASH" || fail "the clipboard did not give the 20 MB text back whole"
  expect_history "@$BIG" "a small text"
}
run_case "a 20 MB text is copied in and out whole" big_text_both_ways

cases_summary
