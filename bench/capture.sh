#!/usr/bin/env bash
# Runs bench_capture against the real program under a private Xvfb with openbox, on a
# generated history of 100 000 texts. Not run by CTest.
#   bench/capture.sh BUILD_DIR [benchmark options, e.g. --benchmark_filter=Latency]
# Needs xvfb, openbox, xdotool, xclip, x11-utils and python3 (scripts/deps.sh test).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: bench/capture.sh BUILD_DIR [options]}" && pwd)"
shift
source "$here/../tests/e2e/lib.sh"

on_default_settings "$build/bin/Quillet"

start_xvfb
start_wm
history="$E2E_TMP/bench.qlt"
python3 "$here/../tests/e2e/qlt.py" generate "$history" 100000
echo "history: $(python3 "$here/../tests/e2e/qlt.py" count "$history") texts, $(stat -c %s "$history") bytes"

"$build/bin/Quillet" "$history" >"$E2E_TMP/quillet.log" 2>&1 &
qpid=$!
track "$qpid"
wait_until 60 xdotool search --onlyvisible --name ' - Quillet$'
wid=$(xdotool search --onlyvisible --name ' - Quillet$' | head -n1)
xdotool windowactivate --sync "$wid"

QUILLET_PID=$qpid QUILLET_WINDOW=$wid QUILLET_HISTORY=$history "$build/bin/bench_capture" "$@"
