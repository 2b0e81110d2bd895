#!/bin/sh
# Regenerates every screenshot in docs/screenshots/ with the headless game:
# the menu, settings, dialogs and demonstration video; the hangar, the
# new-plane panel and the upgrade screen; the run and its panels.
#
# usage: docs/screenshots/scripts/all.sh [BUILD_DIR]   (default: build)
# Any folder may be current; BUILD_DIR is taken from there.
set -eu
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")/../../.."
docs/screenshots/scripts/menu_ads.sh "$build"
sh docs/screenshots/scripts/hangar-shots.sh "$build"
sh docs/screenshots/scripts/run-shots.sh "$build"
