#!/usr/bin/env bash
# Runs the fuzz targets under libFuzzer, each for a while, from its seed corpus in the
# tree (tests/fuzz/corpus/<target>, which stays as it is); the inputs found go to a
# working corpus in the fuzz build, and a crashing input to its artifacts folder.
#   scripts/fuzz.sh [SECONDS] [TARGET...]    60 seconds each, every target, by default
# The build is configured with clang in build-fuzz (FUZZ_BUILD_DIR to change it).
# Needs clang with libFuzzer (scripts/deps.sh fuzz).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_history_file fuzz_journal)
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/deps.sh fuzz)" >&2
  exit 1
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ=ON >/dev/null
if ! cmake --build "$build" -j"${JOBS:-8}" --target "${targets[@]}" >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  exit 1
fi
status=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  echo "== $t, ${seconds} s"
  if "$build/bin/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" \
      >"$build/$t.log" 2>&1; then
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb|^Done" "$build/$t.log" || true
    grep -E "^#[0-9]+ +DONE" "$build/$t.log" || true
  else
    status=1
    echo "$t failed: see $build/$t.log and $build/artifacts/$t/" >&2
    grep -E "ERROR|SUMMARY|Test unit written" "$build/$t.log" >&2 || true
  fi
done
exit $status
