#!/usr/bin/env bash
# Makes the README's screenshots: replays a first start (resources/replays/first-start.txt),
# the offers module (resources/replays/offers.txt) and the promotions module
# (resources/replays/promotions.txt) and its favourites and shopping lists
# (resources/replays/promotions-lists.txt), the banner carousels (resources/replays/banners.txt)
# the profile view's settings (resources/replays/settings.txt), the catalogues
# (resources/replays/catalogs.txt), the loyalty cards (resources/replays/loyalty.txt), the
# converter (resources/replays/converter.txt), the inbox and account
# (resources/replays/inbox-account.txt), the invoices (resources/replays/invoices.txt) and the
# working hours (resources/replays/working-hours.txt)
# headless against the demo backend on a loopback port,
# each on a fresh data folder, then shrinks the main-menu, offers and promotions pictures to
# 540 pixels wide (docs/main-menu.png, docs/offers.png, docs/promotions.png,
# docs/shopping-list.png), the banner window (docs/banner-window.png), the text size window
# (docs/font-size.png), the catalogues (docs/catalogs.png), the loyalty cards (docs/loyalty.png),
# the converter (docs/converter.png), the inbox (docs/inbox.png), the account window's
# registration (docs/account.png), the invoices search (docs/invoices.png) and the store map
# (docs/working-hours.png). The demo backend keeps this run's accounts in a folder of its own, so
# the replay registers a new one each time. The full-size
# pictures of every step stay in $OUT_DIR (default build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
OUT_DIR="${OUT_DIR:-$BUILD_DIR/screenshots}"
PORT="${PORT:-8095}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --target orvalis orvalis-demo-backend orvalis-shrink-png

work="$(mktemp -d)"
"$BUILD_DIR/app/orvalis-demo-backend" --port "$PORT" --data "$work/accounts" 2>"$work/backend.log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 50); do
  if (exec 3<>/dev/tcp/127.0.0.1/"$PORT") 2>/dev/null; then break; fi
  sleep 0.1
done
sed "s#http://127.0.0.1:8080#http://127.0.0.1:$PORT#" resources/config/demo.json >"$work/backend.json"

mkdir -p "$OUT_DIR" docs
# A fresh data folder for each, so that each is a first start.
ORVALIS_DATA_DIR="$work/data" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/first-start.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/main-menu.png" docs/main-menu.png 540
echo "docs/main-menu.png: $(stat -c %s docs/main-menu.png) bytes"
ORVALIS_DATA_DIR="$work/offers-data" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/offers.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/offers-home.png" docs/offers.png 540
echo "docs/offers.png: $(stat -c %s docs/offers.png) bytes"
ORVALIS_DATA_DIR="$work/data-promotions" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/promotions.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/promotions.png" docs/promotions.png 540
echo "docs/promotions.png: $(stat -c %s docs/promotions.png) bytes"
ORVALIS_DATA_DIR="$work/data-lists" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/promotions-lists.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/lists-shopping-list.png" docs/shopping-list.png 540
echo "docs/shopping-list.png: $(stat -c %s docs/shopping-list.png) bytes"
ORVALIS_DATA_DIR="$work/data-banners" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/banners.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/banner-window.png" docs/banner-window.png 540
echo "docs/banner-window.png: $(stat -c %s docs/banner-window.png) bytes"
ORVALIS_DATA_DIR="$work/data-settings" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/settings.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/font-size.png" docs/font-size.png 540
echo "docs/font-size.png: $(stat -c %s docs/font-size.png) bytes"
# Past its first picture the catalogues replay needs its test, which opens a catalogue in between.
ORVALIS_DATA_DIR="$work/data-catalogs" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/catalogs.txt --out "$OUT_DIR" --config "$work/backend.json" || true
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/catalogs-module.png" docs/catalogs.png 540
echo "docs/catalogs.png: $(stat -c %s docs/catalogs.png) bytes"
# Past the code view the loyalty replay needs its test, which holds a card up to a camera and
# puts its picture in the gallery.
ORVALIS_DATA_DIR="$work/data-loyalty" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/loyalty.txt --out "$OUT_DIR" --config "$work/backend.json" || true
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/code-view.png" docs/loyalty.png 540
echo "docs/loyalty.png: $(stat -c %s docs/loyalty.png) bytes"
ORVALIS_DATA_DIR="$work/data-converter" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/converter.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/converter-hr-kuna.png" docs/converter.png 540
echo "docs/converter.png: $(stat -c %s docs/converter.png) bytes"
ORVALIS_DATA_DIR="$work/data-inbox-account" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/inbox-account.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/inbox-read.png" docs/inbox.png 540
echo "docs/inbox.png: $(stat -c %s docs/inbox.png) bytes"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/account-register.png" docs/account.png 540
echo "docs/account.png: $(stat -c %s docs/account.png) bytes"
# The invoice's photo is picked in the app's own picker from a folder holding one picture: no
# session bus (so no desktop chooser), and a pictures folder of this run's own.
mkdir -p "$work/invoice-pictures" "$work/invoice-xdg" "$work/invoice-runtime"
cp resources/demo-backend/media/offers/pictures/1.png "$work/invoice-pictures/racun.png"
echo "XDG_PICTURES_DIR=\"$work/invoice-pictures\"" >"$work/invoice-xdg/user-dirs.dirs"
env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$work/invoice-runtime" XDG_CONFIG_HOME="$work/invoice-xdg" \
  ORVALIS_DATA_DIR="$work/data-invoices" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/invoices.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/search.png" docs/invoices.png 540
echo "docs/invoices.png: $(stat -c %s docs/invoices.png) bytes"
ORVALIS_DATA_DIR="$work/data-working-hours" "$BUILD_DIR/app/orvalis" --headless --size 1080x1920 \
  --script resources/replays/working-hours.txt --out "$OUT_DIR" --config "$work/backend.json"
"$BUILD_DIR/app/orvalis-shrink-png" "$OUT_DIR/working-hours-markers.png" docs/working-hours.png 540
echo "docs/working-hours.png: $(stat -c %s docs/working-hours.png) bytes"
