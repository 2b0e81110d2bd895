#!/usr/bin/env bash
# The language a game started without a script speaks: the one kept in the
# preferences before the environment's, --lang before both. Each case starts
# a headless run, reads the language it logged, and stops it with SIGTERM.
#   language_start.sh VENTALOFT
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
exe=$1
e2e_case language-start
failures=0

# case EXPECTED PREFERENCE LANG [ARGS...]
case_() {
  local expected=$1 preference=$2 lang=$3
  shift 3
  rm -rf "$dir/config" "$dir/err"
  mkdir -p "$dir/config"
  [ -z "$preference" ] || printf 'language=%s\n' "$preference" >"$dir/config/preferences"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$lang" \
    "$exe" --headless --data-dir "$dir/data" --config-dir "$dir/config" "$@" 2>"$dir/err" &
  local pid=$!
  for _ in $(seq 300); do grep -q "scene MenuScene" "$dir/err" && break; sleep 0.1; done
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  local got
  got=$(sed -n 's/.*info: language \([a-z]*\)$/\1/p' "$dir/err" | head -1)
  if [ "$got" != "$expected" ]; then
    echo "FAILED: preference '${preference}', LANG=$lang $*: language '$got', expected '$expected'" >&2
    cat "$dir/err" >&2
    failures=$((failures + 1))
  fi
}

case_ en "" en_US.UTF-8
case_ zh "" C
case_ en en zh_CN.UTF-8
case_ zh zh en_GB.UTF-8
case_ zh en en_US.UTF-8 --lang zh
case_ en "" C --lang en
[ "$failures" -eq 0 ] && echo "language at start: ok"
exit "$failures"
