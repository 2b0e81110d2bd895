# The prelude the end-to-end shell cases share. Source it, then:
#   . "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
#   e2e_display "$@"          # a window case: under Xvfb when there is no display
#   e2e_case window-away      # the case folder, $dir
#   cd "$dir"
#   e2e_start_game "$exe" --window 540x960 --data-dir "$dir/data" --script "$script"
#   e2e_window                # the game's window, $win
#   after flying.png          # the script's screenshot before the next step
#   ...
#   e2e_end_game              # its status 0, or the case fails
#
# The case folder is removed at exit unless KEEP_CASE is set; what the case
# started (the game, e2e_at_exit commands) is stopped at exit whatever happens.

# e2e_display ARGS...: re-runs this script, with ARGS, under `xvfb-run -a` (a
# 1200 x 1200 screen) when there is no display; with one, does nothing.
e2e_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v xvfb-run >/dev/null || { echo "FAILED: no display, and no xvfb-run to make one" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1200x1200x24" bash "$0" "$@"
}

e2e_exit_steps=()
# e2e_at_exit COMMAND: one more shell command to run at exit.
e2e_at_exit() { e2e_exit_steps+=("$1"); }
e2e_on_exit() {
  local step
  [ -z "${game:-}" ] || kill "$game" 2>/dev/null
  for step in "${e2e_exit_steps[@]}"; do eval "$step"; done
  [ -n "${KEEP_CASE:-}" ] || [ -z "${dir:-}" ] || rm -rf "$dir"
}
trap e2e_on_exit EXIT

# e2e_case NAME: makes the case folder, $dir, named after the case.
e2e_case() {
  dir=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-$1-XXXXXX") || { echo "FAILED: no case folder" >&2; exit 1; }
  [ -z "${KEEP_CASE:-}" ] || echo "case folder: $dir" >&2
}

# fail MESSAGE: the case has failed; stops the game.
fail() {
  echo "FAILED: $*" >&2
  [ -z "${game:-}" ] || kill "$game" 2>/dev/null
  exit 1
}

# e2e_start_game VENTALOFT ARGS...: starts the game in the background, its
# standard error in $dir/stderr; $game is its process.
e2e_start_game() {
  "$@" 2>"$dir/stderr" &
  game=$!
}

# e2e_window: waits (20 s at most) for the game's window; $win is its id.
e2e_window() {
  win=$(timeout 20 xdotool search --sync --name '^Ventaloft$' | head -1)
  [ -n "$win" ] || fail "no window"
}

# after FILE: waits (30 s at most) for the game's script to write FILE, such
# as the screenshot it takes before the step the case does next.
after() {
  local _
  for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 never appeared"
}

# e2e_end_game: waits for the game to end, shows its standard error (less
# the info lines), and fails unless it ended with status 0.
e2e_end_game() {
  local status
  wait "$game"
  status=$?
  game=
  grep -v '^ventaloft info' "$dir/stderr" >&2
  [ "$status" -eq 0 ] || fail "the window script ended with $status"
}

# distance DUMP: the distance the run shows in a scene dump.
distance() {
  awk '/"name": *"textLiCheng"/ { on = 1 } on && /"text":/ { gsub(/[^0-9]/, ""); print; exit }' "$1"
}
# paused DUMP: whether the dump holds the pause panel.
paused() { grep -q '"name": *"PausePanel"' "$1"; }
