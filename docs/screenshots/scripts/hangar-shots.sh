#!/bin/sh
# Makes the hangar, yes/no dialog and upgrade screenshots in docs/screenshots/ with the
# headless game. Run from the repository root: docs/screenshots/scripts/hangar-shots.sh BUILD_DIR
set -eu
build=${1:?usage: hangar-shots.sh BUILD_DIR}
here=docs/screenshots/scripts
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shoot() {  # preset script
  python3 "$here/hangar-data.py" "$build" "$data/$2" "$1"
  "$build/ventaloft" --headless --data-dir "$data/$2" --scene ReadyScene --script "$here/$2.txt"
}
shoot empty hangar-empty
shoot five hangar-five
shoot five new-plane
shoot five confirm-delete
shoot one upgrade-before
shoot one upgrade-after
