#!/usr/bin/env bash
# Runs what CI runs, in three stages (see "Tests" in the README):
#   1. the normal build (build/, g++) and every test;
#   2. the checking build (build-asan/, clang 14 with AddressSanitizer and
#      UndefinedBehaviorSanitizer) and every test again; any sanitizer report fails;
#   3. each fuzz target for a fixed number of runs from its seed corpus in fuzz/corpus/.
# --quick runs stage 1 only. JOBS sets the build and test parallelism.
set -euo pipefail
cd "$(dirname "$0")/.."

QUICK=0
for arg in "$@"; do
  case "$arg" in
    --quick) QUICK=1 ;;
    *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
  esac
done
JOBS="${JOBS:-$(nproc)}"
export JOBS
# CI builds the developer program too, so that its tests run.
export ORVALIS_DEVTOOLS="${ORVALIS_DEVTOOLS:-ON}"
began=$SECONDS
stage() { echo "== $1 ($(( (SECONDS - began) / 60 )) min in)"; }

stage "1/3 normal build and tests"
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$JOBS" --timeout 300
if [ "$QUICK" = 1 ]; then
  echo "== quick run passed ($(( SECONDS - began )) s)"
  exit 0
fi

# Test discovery runs the test programs while building, so the options apply from here on.
source scripts/sanitizers/env.sh
stage "2/3 checking build (clang 14, ASan + UBSan) and tests"
bash scripts/configure-asan.sh
ASAN_DIR="${ASAN_BUILD_DIR:-build-asan}"
cmake --build "$ASAN_DIR" --parallel "$JOBS"
ctest --test-dir "$ASAN_DIR" --output-on-failure --parallel "$JOBS" --timeout 600

stage "3/3 fuzz targets from their seed corpora"
# name:runs — each fixed and seeded, so a run is repeatable; new finds go to a scratch folder.
for entry in json_record:30000 value_parsers:60000 settings_file:3000; do
  name="${entry%%:*}"
  runs="${entry##*:}"
  scratch="$(mktemp -d)"
  echo "-- fuzz_$name: $runs runs"
  if ! "$ASAN_DIR/fuzz/fuzz_$name" -runs="$runs" -seed=1 -max_len=4096 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$ASAN_DIR/fuzz-$name-" "$scratch" "fuzz/corpus/$name" > "$ASAN_DIR/fuzz-$name.log" 2>&1; then
    tail -n 60 "$ASAN_DIR/fuzz-$name.log"
    echo "fuzz_$name failed; the input is saved as $ASAN_DIR/fuzz-$name-*" >&2
    rm -rf "$scratch"
    exit 1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$ASAN_DIR/fuzz-$name.log" || true
  rm -rf "$scratch"
done
echo "== everything passed ($(( (SECONDS - began) / 60 )) min $(( (SECONDS - began) % 60 )) s)"
