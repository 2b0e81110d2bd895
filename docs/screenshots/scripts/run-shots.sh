#!/bin/sh
# Makes the flight-run screenshots in docs/screenshots/ (run-start, run-crosswind,
# run-late, run-hit, run-lightning, run-low-energy, end-won, end-lost, pause,
# end-new-best, end-doubling) with the headless game and a fixed seed.
#
# usage: docs/screenshots/scripts/run-shots.sh [BUILD_DIR]   (default: build)
# Run it from the repository root.
set -eu
build=${1:-build}
here=docs/screenshots/scripts
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

for shot in run-start run-crosswind run-late run-hit run-lightning run-low-energy end-won end-lost pause; do
  python3 "$here/run-data.py" "$data"
  "$build/ventaloft" --headless --mute --seed 7 --data-dir "$data" --scene ReadyScene --script "$here/$shot.txt"
  echo "made docs/screenshots/$shot.png"
done
# The end panel's moments need a plane without a best distance and ad points.
for shot in end-new-best end-doubling; do
  python3 "$here/hangar-data.py" "$build" "$data" fresh
  "$build/ventaloft" --headless --mute --seed 7 --data-dir "$data" --scene ReadyScene --script "$here/$shot.txt"
  echo "made docs/screenshots/$shot.png"
done
