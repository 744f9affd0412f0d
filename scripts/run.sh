#!/usr/bin/env bash
# Builds everything and runs the app. Extra arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"
exec "$BUILD_DIR/app/orvalis" "$@"
