# Shared by the window benchmarks (sourced, not run): an X server of their own
# and the game to measure.
#
#   xvfb_start SCREEN [LOG]   Xvfb on a free display number with one screen of
#                             SCREEN (WxHxD), once it answers; sets XVFB_DISPLAY
#                             (":N") and XVFB_PID. Fails when none starts.
#   xvfb_stop                 stops the one started.
#
#   bench_find_exe            the game: --exe's PATH, else the checkout's build.
#   bench_session             a work folder (work), the game's pid (game_pid),
#                             both ended and removed on exit, and an X server
#                             of its own when there is no DISPLAY.
#
# Needs Xvfb (xvfb) and xdpyinfo (x11-utils).

xvfb_free_display() {
  local n
  for n in $(seq 90 250); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || { echo "$n"; return 0; }
  done
  return 1
}

xvfb_start() {
  local screen="$1" log="${2:-/dev/null}" n attempt
  XVFB_PID="" XVFB_DISPLAY=""
  # Another program may take the same free number at the same moment: then
  # this Xvfb ends at once and the next number is tried.
  for attempt in 1 2 3 4 5; do
    n=$(xvfb_free_display) || break
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp +extension GLX >>"$log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 200); do
      # Answering, and ours: another one may have taken the number first.
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        kill -0 "$XVFB_PID" 2>/dev/null || break
        XVFB_DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.05
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
  done
  echo "no X server could be started (Xvfb)" >&2
  return 1
}

xvfb_stop() {
  if [[ -n "${XVFB_PID:-}" ]]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  fi
  XVFB_PID="" XVFB_DISPLAY=""
}

# The game the window benchmarks measure: --exe's PATH when given, else the
# checkout's build-release/ventaloft or build/ventaloft (never a sanitizer
# build, whose figures mean nothing here).
# Sets exe, or says how to give one and fails.
bench_find_exe() {
  local here b
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [[ -z "${exe:-}" ]]; then
    for b in "$here"/build-release/ventaloft "$here"/build/ventaloft; do
      [[ -x "$b" ]] && { exe="$b"; break; }
    done
  fi
  [[ -x "${exe:-}" ]] || { echo "no built ventaloft found; pass --exe PATH" >&2; return 2; }
}


# What a start-up benchmark needs around its runs: sets work (a temporary
# folder) and game_pid (the game a run started, if any); on exit the game is
# stopped, the X server started here stopped and the folder removed. Without
# a DISPLAY, starts an X server of its own and exports it.
bench_session() {
  work="$(mktemp -d)"
  game_pid=""
  trap bench_session_end EXIT
  if [[ -z "${DISPLAY:-}" ]]; then
    xvfb_start 1280x1024x24 "$work/xvfb.log" || return 2
    export DISPLAY="$XVFB_DISPLAY"
  fi
}

bench_session_end() {
  [[ -n "${game_pid:-}" ]] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  xvfb_stop
  rm -rf "$work"
}
