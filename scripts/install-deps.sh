#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the app need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev libssl-dev nlohmann-json3-dev libcpp-httplib-dev
  libpng-dev libjpeg62-turbo-dev
  libcairo2-dev libpango1.0-dev libfreetype-dev fonts-dejavu-core libpoppler-glib-dev
  libsdl2-dev
  libzxing-dev libqrencode-dev
  libicu-dev libutf8proc-dev
  libgeoclue-2-dev libsimdjson-dev
  libsqlite3-dev
  libv4l-dev libglib2.0-dev dbus-daemon
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
