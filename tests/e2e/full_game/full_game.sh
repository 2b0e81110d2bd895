#!/usr/bin/env bash
# The full-game walk: runs the script headlessly from an empty data folder,
# then checks the save files.
#   full_game.sh VENTALOFT FULL_GAME_CHECK SCRIPT
set -uo pipefail
exe=$1 check=$2 script=$3
dir=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-full-game-XXXXXX")
[ -n "${KEEP_CASE:-}" ] || trap 'rm -rf "$dir"' EXIT
cd "$dir"
if ! "$exe" --headless --seed 11 --data-dir "$dir/data" --script "$script" 2>"$dir/stderr"; then
  echo "FAILED: the script did not run through:" >&2
  grep -v '^ventaloft info' "$dir/stderr" >&2
  exit 1
fi
"$check" "$dir/data" "$dir/end.json"
