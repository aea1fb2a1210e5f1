#!/usr/bin/env bash
# The real program on a private X server: its window maps with its title, a key and a
# click reach it, and closing it ends the process with status 0.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
quillet="$1"
on_default_settings "$quillet"

echo "== without a display it says so and fails"
if out=$(env -u DISPLAY -u PLATFORM_BACKEND "$quillet" 2>&1); then
  echo "Quillet started without a display" >&2
  exit 1
fi
echo "$out"
[ "$(echo "$out" | wc -l)" -eq 1 ]
echo "$out" | grep -q "no display"

start_xvfb

# start_quillet: runs the program in the background; sets QPID and WID.
start_quillet() {
  "$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
  QPID=$!
  track "$QPID"
  wait_until 20 xdotool search --onlyvisible --name ' - Quillet$'
  WID=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
}

# ends_with_status_0: waits for the program to end and checks its status.
ends_with_status_0() {
  local deadline=$(( $(now_ms) + 20000 ))
  while kill -0 "$QPID" 2>/dev/null; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
      echo "Quillet did not end" >&2
      return 1
    fi
    sleep 0.05
  done
  local status=0
  wait "$QPID" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "Quillet ended with status $status" >&2
    cat "$E2E_TMP/quillet.log" >&2
    return 1
  fi
}

echo "== the window and its title"
start_quillet
title=$(xprop -id "$WID" _NET_WM_NAME)
echo "$title"
echo "$title" | grep -q '"History - Quillet"'
mkdir -p "$E2E_ARTIFACTS"
import -window "$WID" "$E2E_ARTIFACTS/quillet_window.png"
test -s "$E2E_ARTIFACTS/quillet_window.png"

echo "== Alt+F4 closes it"
xdotool windowfocus --sync "$WID"
xdotool key --clearmodifiers alt+F4
ends_with_status_0

echo "== a click on the close button closes it"
start_quillet
eval "$(xdotool getwindowgeometry --shell "$WID")"
# The close button sits at the right end of the caption, inside the sizing frame.
xdotool mousemove $((X + WIDTH - 12)) $((Y + 12)) click 1
ends_with_status_0
echo "== an idle program uses no processor time"
start_quillet
cpu_ticks() { awk '{print $14 + $15}' "/proc/$QPID/stat"; }
before=$(cpu_ticks)
sleep 2
after=$(cpu_ticks)
echo "ticks used in 2 s idle: $((after - before))"
[ $((after - before)) -le 2 ]

echo "== a lost display ends the program without a crash"
xvfb_pid=${E2E_PIDS[0]}
kill "$xvfb_pid"
deadline=$(( $(now_ms) + 20000 ))
while kill -0 "$QPID" 2>/dev/null; do
  if [ "$(now_ms)" -ge "$deadline" ]; then
    echo "Quillet hangs after losing its display" >&2
    exit 1
  fi
  sleep 0.05
done
status=0
wait "$QPID" || status=$?
echo "ended with status $status"
[ "$status" -lt 128 ]
echo "passed"
