#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Extra arguments
# go to the game, for example: ./play.sh --window 720x1280
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTALOFT_TESTS=OFF >/dev/null
cmake --build build --target ventaloft
exec build/ventaloft "$@"
