#!/usr/bin/env bash
# Runs one fuzz target for longer: scripts/fuzz.sh TARGET SECONDS
# TARGET is json_record, settings_file or value_parsers. New inputs collect in
# build-asan/fuzz-work/TARGET/ (kept between runs, not committed); a crash is saved as
# build-asan/fuzz-TARGET-crash-*. A crash found becomes a file in fuzz/corpus/TARGET/ and a
# test that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || [ ! -d "fuzz/corpus/$1" ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS   (TARGET: $(ls fuzz/corpus | tr '\n' ' '))" >&2
  exit 2
fi
name="$1"
seconds="$2"
source scripts/sanitizers/env.sh
bash scripts/install-deps.sh
bash scripts/configure-asan.sh
ASAN_DIR="${ASAN_BUILD_DIR:-build-asan}"
cmake --build "$ASAN_DIR" --parallel "${JOBS:-$(nproc)}" --target "fuzz_$name"
work="$ASAN_DIR/fuzz-work/$name"
mkdir -p "$work"
exec "$ASAN_DIR/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$ASAN_DIR/fuzz-$name-" "$work" "fuzz/corpus/$name"
