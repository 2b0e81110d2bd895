#!/usr/bin/env bash
# Screenshots of the menu, the settings scene, the message dialog, the
# demonstration video and the tamper message, taken headlessly:
#   docs/screenshots/scripts/menu_ads.sh [BUILD_DIR]   (default: build)
# They land in docs/screenshots/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$here/.." && pwd)
exe=$(cd "${1:-$here/../../../build}" && pwd)/ventaloft
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
"$exe" --headless --seed 3 --data-dir "$work/data" --script "$here/menu_settings.script"

# Spoil the wallet's seal (one digit of its digest), then open the settings scene.
wallet="$work/data/tAdLiBaoSettingFeiJiFor668.tq"
sed -i -E 's/"key":"(.)/"key":"\1x/' "$wallet"
"$exe" --headless --seed 3 --data-dir "$work/data" --scene AdSettingScene --script "$here/tamper.script"

cp menu.png settings.png tip-dialog.png settings-ads-ready.png ad-video.png tamper.png "$out/"
echo "screenshots written to $out"
