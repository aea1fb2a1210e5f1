# Helpers of the end-to-end tests: a private X server, an optional window manager,
# polling with a deadline, screenshots, and an end to every process started here.
# Source it from a test script run by bash.

E2E_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
E2E_ARTIFACTS="$E2E_DIR/artifacts"
E2E_TMP="$(mktemp -d)"
E2E_PIDS=()
# The helpers in Python are imported from the source tree, which gets no byte code.
export PYTHONDONTWRITEBYTECODE=1

e2e_cleanup() {
  local pid
  # Processes started in subshells are known only from the file.
  if [ -f "$E2E_TMP/pids" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done < "$E2E_TMP/pids"
  fi
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# on_default_settings PROGRAM: the program keeps its settings beside itself, in
# Quillet.ini (named by E2E_INI afterwards), and the journal of its unsaved history in
# Quillet.journal (E2E_JOURNAL); it runs on the defaults and without a journal here,
# and what was there comes back at exit.
on_default_settings() {
  E2E_INI="$(dirname "$1")/Quillet.ini"
  E2E_JOURNAL="$(dirname "$1")/Quillet.journal"
  if [ -e "$E2E_INI" ]; then cp "$E2E_INI" "$E2E_TMP/saved.ini"; fi
  if [ -e "$E2E_JOURNAL" ]; then cp "$E2E_JOURNAL" "$E2E_TMP/saved.journal"; fi
  trap 'restore_settings; e2e_cleanup' EXIT
  rm -f "$E2E_INI" "$E2E_JOURNAL"
}
restore_settings() {
  if [ -e "$E2E_TMP/saved.ini" ]; then cp "$E2E_TMP/saved.ini" "$E2E_INI"; else rm -f "$E2E_INI"; fi
  if [ -e "$E2E_TMP/saved.journal" ]; then
    cp "$E2E_TMP/saved.journal" "$E2E_JOURNAL"
  else
    rm -f "$E2E_JOURNAL"
  fi
}

# Remembers a background process so that it is killed at exit, also when it was started
# in a subshell.
track() {
  E2E_PIDS+=("$1")
  echo "$1" >> "$E2E_TMP/pids"
}

# gone PID: the process has ended (a zombie that nobody reaps counts as ended).
gone() {
  ! kill -0 "$1" 2>/dev/null && return 0
  [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_until SECONDS COMMAND [ARGS...]: polls COMMAND until it succeeds; fails when
# SECONDS have passed first.
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@" >/dev/null 2>&1; do
    if [ "$(now_ms)" -ge "$deadline" ]; then
      echo "timed out waiting for: $*" >&2
      return 1
    fi
    sleep 0.05
  done
}

display_ready() { grep -q '^[0-9]\+$' "$E2E_TMP/display"; }

# Starts a private Xvfb and exports its DISPLAY.
start_xvfb() {
  : > "$E2E_TMP/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_TMP/display" \
    2>"$E2E_TMP/xvfb.log" &
  track $!
  if ! wait_until 20 display_ready; then
    cat "$E2E_TMP/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$(head -n1 "$E2E_TMP/display")"
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox and waits until it manages the screen.
start_wm() {
  openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
  track $!
  if ! wait_until 20 wm_running; then
    cat "$E2E_TMP/wm.log" >&2
    return 1
  fi
}

# press_and_move X Y X1 Y1: presses the left button at X Y and moves in steps to X1 Y1,
# the button held.
press_and_move() {
  local x0=$1 y0=$2 x1=$3 y1=$4 i
  xdotool mousemove "$x0" "$y0" mousedown 1
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((x0 + (x1 - x0) * i / 8)) $((y0 + (y1 - y0) * i / 8))
  done
}

# screenshot NAME: the whole screen as artifacts/NAME.png.
screenshot() {
  mkdir -p "$E2E_ARTIFACTS"
  import -window root "$E2E_ARTIFACTS/$1.png" 2>/dev/null || true
}
