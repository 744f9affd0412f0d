#!/usr/bin/env bash
# Configures the checking build (clang 14, AddressSanitizer + UndefinedBehaviorSanitizer,
# fuzz targets) into build-asan/ unless it is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN_DIR="${ASAN_BUILD_DIR:-build-asan}"
if [ ! -f "$ASAN_DIR/build.ninja" ]; then
  # -O1 keeps the build and the sanitized tests quick; asserts stay on.
  cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DORVALIS_SANITIZE=ON -DORVALIS_FUZZ=ON \
    ${ORVALIS_DEVTOOLS:+-DORVALIS_DEVTOOLS=$ORVALIS_DEVTOOLS}
elif [ -n "${ORVALIS_DEVTOOLS:-}" ] && ! grep -qx "ORVALIS_DEVTOOLS:BOOL=$ORVALIS_DEVTOOLS" "$ASAN_DIR/CMakeCache.txt"; then
  cmake -S . -B "$ASAN_DIR" -DORVALIS_DEVTOOLS="$ORVALIS_DEVTOOLS" > /dev/null
fi
