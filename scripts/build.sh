#!/usr/bin/env bash
# Configures and builds the whole project into build/ (Release with debug info, Ninja).
# ORVALIS_DEVTOOLS=ON also builds the developer program and its tests (scripts/test.sh sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ORVALIS_DEVTOOLS:+-DORVALIS_DEVTOOLS=$ORVALIS_DEVTOOLS}
elif [ -n "${ORVALIS_DEVTOOLS:-}" ] && ! grep -qx "ORVALIS_DEVTOOLS:BOOL=$ORVALIS_DEVTOOLS" "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DORVALIS_DEVTOOLS="$ORVALIS_DEVTOOLS" > /dev/null
fi
cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
