#!/usr/bin/env bash
# The X11 backend's own tests (x11_tests, built next to the program given as $1),
# under a private Xvfb: first on a bare server, then with a window manager.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

tests="$(dirname "$1")/x11_tests"
if [ ! -x "$tests" ]; then
  echo "x11_tests is not built next to $1" >&2
  exit 1
fi

# No session bus: the notification area is the XEmbed tray the tests set up themselves.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_TMP/no-bus"
start_xvfb
echo "== bare server ($DISPLAY)"
"$tests" --gtest_color=no
screenshot x11_backend_bare

start_wm
echo "== with openbox"
"$tests" --gtest_color=no
screenshot x11_backend_wm
