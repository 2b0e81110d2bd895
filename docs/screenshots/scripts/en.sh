#!/usr/bin/env bash
# The screenshots of docs/screenshots/ again with the game in English, into
# docs/screenshots/en/: the same scripts and data, each script read in English
# (scripts/script-in-language.awk: the texts it expects from po/en.po, its
# screenshots under en/) and the game started with --lang en.
#
# usage: docs/screenshots/scripts/en.sh [BUILD_DIR]   (default: build)
# Any folder may be current; BUILD_DIR is taken from there.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/../../.."
here=docs/screenshots/scripts
out=docs/screenshots/en
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game() { "$build/ventaloft" --lang en "$@"; }
english() {  # SCRIPT: its English reading, in the work folder
  awk -v po=po/en.po -v lang=en -f scripts/script-in-language.awk "$1" >"$work/$(basename "$1")"
  echo "$work/$(basename "$1")"
}

# The menu, settings, the message dialog, the demonstration video, the tamper message.
menu=$(english "$here/menu_settings.script") tamper=$(english "$here/tamper.script")
mkdir -p "$work/shots"
(cd "$work/shots" && "$build/ventaloft" --lang en --headless --seed 3 --data-dir "$work/menu" --script "$menu")
sed -i -E 's/"key":"(.)/"key":"\1x/' "$work/menu/tAdLiBaoSettingFeiJiFor668.tq"
(cd "$work/shots" &&
  "$build/ventaloft" --lang en --headless --seed 3 --data-dir "$work/menu" --scene AdSettingScene --script "$tamper")
cp "$work/shots/"{menu,settings,tip-dialog,settings-ads-ready,ad-video,tamper}.png "$out/"

# The hangar, the new-plane panel, the yes/no dialog and the upgrade screen.
shoot() {  # preset script
  python3 "$here/hangar-data.py" "$build" "$work/$2" "$1"
  game --headless --data-dir "$work/$2" --scene ReadyScene --script "$(english "$here/$2.txt")"
}
shoot empty hangar-empty
shoot five hangar-five
shoot five new-plane
shoot five confirm-delete
shoot one upgrade-before
shoot one upgrade-after

# The run and its panels.
for shot in run-start run-crosswind run-late run-hit run-lightning run-low-energy end-won end-lost pause; do
  python3 "$here/run-data.py" "$work/run"
  game --headless --mute --seed 7 --data-dir "$work/run" --scene ReadyScene --script "$(english "$here/$shot.txt")"
done
# The end panel's moments need a plane without a best distance and ad points.
for shot in end-new-best end-doubling; do
  python3 "$here/hangar-data.py" "$build" "$work/fresh-$shot" fresh
  game --headless --mute --seed 7 --data-dir "$work/fresh-$shot" --scene ReadyScene --script "$(english "$here/$shot.txt")"
done
echo "English screenshots written to $out"
