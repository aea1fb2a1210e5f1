#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments while texts are being copied,
# starts it again and checks that the history came back: in order, and holding every
# text that the program had read more than 200 ms before the kill. Prints each trial
# and the totals. Not part of the test run (a trial takes a few seconds).
#   tests/e2e/soak_journal.sh QUILLET CLIPOWNER [TRIALS] [SEED]
# Needs what the end-to-end tests need (scripts/deps.sh test).
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/capture_lib.sh"

TRIALS="${3:-50}"
SEED="${4:-$$}"
RANDOM=$SEED
GRACE_MS=200

start_xvfb || exit 1
start_wm || exit 1
echo "trials: $TRIALS, seed: $SEED"

fed_count() { grep -c '^fed ' "$1"; }
has_fed() { [ "$(fed_count "$1")" -ge 1 ]; }

# trial N: one run, killed, and the next start's history compared with what was fed.
trial() {
  local n=$1
  local f="$E2E_TMP/soak$n.qlt"
  $QLT write "$f"
  start_quillet "$f"
  local feed="$E2E_TMP/feed$n.log"
  "$CLIPOWNER" feed "soak $n text" 30 "$((SEED + n))" >"$feed" 2>&1 &
  local feeder=$!
  track_case "$feeder"
  wait_until 20 has_fed "$feed"
  # The random moment: 0.2 to 3 s into the copying.
  sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
  sleep "$((RANDOM % 3))"
  local killed_at=${EPOCHREALTIME/./}
  kill -9 "$QPID"
  killed_at=$((killed_at / 1000))
  kill "$feeder"
  wait_until 10 gone "$QPID"
  wait_until 10 gone "$feeder"
  start_quillet "$f"
  save_history
  $QLT list "$f" >"$E2E_TMP/back$n.json"
  python3 - "$feed" "$E2E_TMP/back$n.json" "$killed_at" "$GRACE_MS" "soak $n text" "$E2E_TMP/totals" <<'EOF'
import json, sys
feed, back, killed, grace, prefix, totals = sys.argv[1:3] + [int(a) for a in sys.argv[3:5]] + sys.argv[5:7]
fed = {}
for line in open(feed):
    parts = line.split()
    if parts[0] == "fed":
        fed[int(parts[1])] = int(parts[2])
got = [json.loads(l) for l in open(back)]
n = len(got)
# Newest first: text n, n-1, ..., 1.
in_order = got == [f"{prefix} {i}" for i in range(n, 0, -1)]
lost = [i for i in fed if i > n]
old_lost = [i for i in lost if killed - fed[i] > grace]
newest_age = killed - fed[max(fed)] if fed else 0
oldest_lost_age = max((killed - fed[i] for i in lost), default=None)
ok = in_order and not old_lost
with open(totals, "a") as t:
    t.write(f"{len(fed)} {n} {len(lost)} {oldest_lost_age if oldest_lost_age is not None else -1} {newest_age}\n")
print(f"fed {len(fed)} back {n} lost {len(lost)} newest-fed-age {newest_age}ms "
      f"oldest-lost-age {oldest_lost_age if oldest_lost_age is not None else '-'}ms "
      f"{'ok' if ok else 'FAILED'}{'' if in_order else ' (not in order)'}")
sys.exit(0 if ok else 1)
EOF
}

passed=0
failed=0
for n in $(seq 1 "$TRIALS"); do
  printf 'trial %2d: ' "$n"
  if ( set -e; trial "$n" ) 2>"$E2E_TMP/trial.err"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED"
    cat "$E2E_TMP/trial.err" >&2
  fi
  end_case_processes
done
echo "trials passed: $passed, failed: $failed"
[ -f "$E2E_TMP/totals" ] && awk '{ fed += $1; back += $2; lost += $3; if ($4 > oldest) oldest = $4; if ($3 > 0) hit++ }
  END { printf "texts read by the program: %d, back after the kill: %d, lost: %d (in %d trials); oldest lost: %s ms before the kill\n",
        fed, back, lost, hit, (hit ? oldest : "-") }' "$E2E_TMP/totals"
[ "$failed" -eq 0 ]
