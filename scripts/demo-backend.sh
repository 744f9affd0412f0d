#!/usr/bin/env bash
# Builds the demo backend and serves the sample content of resources/demo-backend/ on
# 127.0.0.1 (port 8080, the app's staging backend address) until Ctrl+C.
# Extra arguments go to the server: --port N, --root DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --target orvalis-demo-backend
exec "$BUILD_DIR/app/orvalis-demo-backend" "$@"
