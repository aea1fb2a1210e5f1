#!/usr/bin/env bash
# The real program's processor time under a private Xvfb, in clock ticks of
# /proc/PID/stat (user + system, all threads): over 2 s at rest after start-up, for one
# captured text (its capture and the slide of its message), and over 2 s at rest after
# that slide. At rest the program should use no ticks at all. Not run by CTest.
#   bench/idle.sh BUILD_DIR
# Needs xvfb, xdotool, xclip (scripts/deps.sh test).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: bench/idle.sh BUILD_DIR}" && pwd)"
source "$here/../tests/e2e/lib.sh"
framegrab="$build/bin/e2e_framegrab"

on_default_settings "$build/bin/Quillet"
start_xvfb
"$build/bin/Quillet" >"$E2E_TMP/quillet.log" 2>&1 &
qpid=$!
track "$qpid"
wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
wid=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)

ticks() { awk '{print $14 + $15}' "/proc/$qpid/stat"; }
still() { "$framegrab" "$wid" 40 300 "$E2E_TMP/still.bin" | grep -qx 'done 1'; }
at_rest() {
  local before after
  before=$(ticks)
  sleep 2
  after=$(ticks)
  echo $((after - before))
}

wait_until 20 still
echo "ticks per second: $(getconf CLK_TCK)"
echo "at rest after start-up, 2 s: $(at_rest) ticks"

# The bar is watched from before the copy until well after the slide.
"$framegrab" "$wid" 40 1500 "$E2E_TMP/slide.bin" >"$E2E_TMP/grab.out" &
track $!
grab_ready() { grep -qx ready "$E2E_TMP/grab.out"; }
grab_done() { grep -q '^done' "$E2E_TMP/grab.out"; }
wait_until 20 grab_ready
before=$(ticks)
printf '%s' "one captured text" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
track $!
wait_until 20 grab_done
echo "one capture and its slide, within 1.5 s: $(( $(ticks) - before )) ticks ($(sed -n 's/^done //p' "$E2E_TMP/grab.out") pictures of the bar)"
wait_until 20 still
echo "at rest after the slide, 2 s: $(at_rest) ticks"
