#!/usr/bin/env bash
# Builds everything and runs the app against the demo backend on this machine
# (127.0.0.1:8080, sample content from resources/demo-backend/). Extra arguments go to the
# app; pass --config FILE to point it at another backend (ORVALIS_BACKEND_CONFIG also works).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
BUILD_DIR="${BUILD_DIR:-build}"

config_given=0
for arg in "$@"; do
  if [ "$arg" = "--config" ]; then config_given=1; fi
done
if [ -n "${ORVALIS_BACKEND_CONFIG:-}" ]; then config_given=1; fi

server_pid=""
if [ "$config_given" -eq 0 ]; then
  "$BUILD_DIR/app/orvalis-demo-backend" --port 8080 &
  server_pid=$!
  trap 'kill "$server_pid" 2>/dev/null || true' EXIT
  # Wait until the server takes connections, so the app's first requests find it.
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null; then break; fi
    sleep 0.1
  done
  set -- --config resources/config/demo.json "$@"
fi

"$BUILD_DIR/app/orvalis" "$@"
