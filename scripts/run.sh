#!/usr/bin/env bash
# Builds Quillet and runs it on the current X display.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh" run
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target Quillet -j"$(nproc)"
exec "$here/build/bin/Quillet" "$@"
