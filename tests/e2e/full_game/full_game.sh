#!/usr/bin/env bash
# The full-game walk: runs the script headlessly from an empty data folder,
# then checks the save files. With a catalog (po/en.po) the walk is played in
# that language: the texts the script expects are its translations.
#   full_game.sh VENTALOFT FULL_GAME_CHECK SCRIPT [LANG PO_FILE]
set -uo pipefail
exe=$1 check=$2 script=$3 lang=${4:-} po=${5:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
e2e_case full-game
cd "$dir"
args=()
if [ -n "$lang" ]; then
  args=(--lang "$lang")
  # expect-text TARGET TEXT: TEXT replaced by its msgstr when the catalog has one.
  awk -v po="$po" -f "$here/../../../scripts/script-in-language.awk" "$script" >"$dir/walk.script"
  script="$dir/walk.script"
fi
if ! "$exe" --headless --seed 11 --data-dir "$dir/data" "${args[@]}" --script "$script" 2>"$dir/stderr"; then
  echo "FAILED: the script did not run through:" >&2
  grep -v '^ventaloft info' "$dir/stderr" >&2
  exit 1
fi
"$check" "$dir/data" "$dir/end.json"
