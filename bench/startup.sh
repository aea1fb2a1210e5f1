#!/usr/bin/env bash
# How long the real program takes from its exec to its first frame on the screen, under
# a private Xvfb, on the default settings (every bar, the menus' images, the message
# pane, the dragger, the state saver and the tray icon all set up). The start is the
# shell's clock just before the exec; the end is the line the X11 backend writes to
# PLATFORM_PRESENT_TRACE once the whole main window has been put on the screen after it
# was mapped, and the server has carried the pixels out. Each run starts without
# settings or journal, half a second after the last one ended. Not run by CTest.
#   bench/startup.sh BUILD_DIR [RUNS] [--wm]
# --wm runs openbox, so that the map goes through a window manager.
# Needs xvfb (and openbox for --wm).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: bench/startup.sh BUILD_DIR [RUNS] [--wm]}" && pwd)"
runs="${2:-10}"
source "$here/../tests/e2e/lib.sh"
quillet="$build/bin/Quillet"

on_default_settings "$quillet"
start_xvfb
if [ "${3:-}" = --wm ]; then start_wm; fi
trace="$E2E_TMP/present.trace"
traced() { [ -s "$trace" ]; }

times=()
for ((i = 1; i <= runs; i++)); do
  rm -f "$trace" "$E2E_INI" "$E2E_JOURNAL"
  start=$EPOCHREALTIME
  PLATFORM_PRESENT_TRACE="$trace" "$quillet" >"$E2E_TMP/quillet.log" 2>&1 &
  qpid=$!
  track "$qpid"
  if ! wait_until 20 traced; then
    cat "$E2E_TMP/quillet.log" >&2
    exit 1
  fi
  shown=$(awk '{print $3}' "$trace")
  ms=$(awk -v a="$start" -v b="$shown" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
  times+=("$ms")
  echo "run $i: $ms ms"
  kill "$qpid"
  wait "$qpid" 2>/dev/null || true
  # The server and the kernel take a while to clear away the ended process; a start
  # right after it is slowed by that.
  sleep 0.5
done
printf '%s\n' "${times[@]}" | sort -n | awk '
  { t[NR] = $1 }
  END { printf "exec to first frame, %d runs: min %.1f ms, median %.1f ms, max %.1f ms\n",
        NR, t[1], (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[NR] }'
