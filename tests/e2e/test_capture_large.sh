#!/usr/bin/env bash
# A text of 20 MB goes through the clipboard into the history and back out whole: both
# directions are incremental transfers, compared by their hashes; so does one with a
# character CP932 lacks far into it, which the history keeps as its original.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

start_xvfb || exit 1
start_wm || exit 1

# make_text FILE [ODD AT]: 20 MB of lines of Japanese and ASCII with a line number each,
# so that no two chunks agree; with ODD, that text once, after AT bytes.
make_text() {
  python3 - "$@" <<'EOF'
import sys
size = 20 * 1024 * 1024
odd = sys.argv[2] if len(sys.argv) > 2 else ""
at = int(sys.argv[3]) if len(sys.argv) > 3 else 0
with open(sys.argv[1], "w", encoding="utf-8", newline="\n") as f:
    written, i = 0, 0
    while written < size:
        line = f"{i:08d} 大きなテキストの行です。ｶﾀｶﾅ and ASCII words, tab\there.\n"
        if odd and written >= at:
            line, odd = odd + line, ""
        f.write(line)
        written += len(line.encode("utf-8"))
        i += 1
EOF
}
BIG="$E2E_TMP/big.txt"
make_text "$BIG"
BIG_HASH=$(sha256sum < "$BIG" | cut -d' ' -f1)
echo "text: $(stat -c %s "$BIG") bytes of UTF-8"
# Long enough to be converted apart, its one character CP932 lacks far into it.
LOSSY="$E2E_TMP/lossy.txt"
make_text "$LOSSY" "😀" $((18 * 1024 * 1024))
LOSSY_HASH=$(sha256sum < "$LOSSY" | cut -d' ' -f1)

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

lossy_text_both_ways() {
  $QLT write "$E2E_TMP/lossy.qlt"
  start_quillet "$E2E_TMP/lossy.qlt"
  copy_xclip_file "$LOSSY"
  wait_until 60 top_hash_is "$LOSSY_HASH" || fail "the text CP932 cannot hold did not arrive whole"
  $QLT list "$HISTORY" > "$E2E_TMP/list"
  head -n 1 "$E2E_TMP/list" | grep -q "^wide " || fail "it was not saved as a wide-text record"
  copy_xclip "a small text"
  wait_top "a small text"
  keys Home Down ctrl+c
  wait_until 60 clipboard_hash_is "$LOSSY_HASH" || fail "the clipboard did not give it back whole"
}
run_case "a 20 MB text with a character CP932 lacks far into it is kept whole" lossy_text_both_ways

cases_summary
