#!/usr/bin/env bash
# Builds the Debian package build/ventaloft_<version>_<arch>.deb (installing
# what is missing first), in the same build tree as ./play.sh. Install it with
#   sudo apt-get install ./build/ventaloft_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTALOFT_TESTS=OFF >/dev/null
cmake --build build --target deb
