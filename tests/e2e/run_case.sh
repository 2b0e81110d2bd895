#!/usr/bin/env bash
# Runs one command of an end-to-end case in a fresh temporary folder and checks
# how it ended.
#   run_case.sh [--status N] [--stderr REGEX]... [--stdout REGEX]...
#               [--file NAME REGEX]... [--no-file NAME]... -- COMMAND...
# "@CASE@" in COMMAND is replaced by the case folder, which is also the
# working directory, so relative files a script writes land there (relative
# paths of existing files in COMMAND are made absolute first). REGEX is
# an extended grep pattern that some line must match; NAME is relative to
# the case folder. The folder is removed afterwards unless KEEP_CASE is set.
set -uo pipefail

status=0
stderr_res=() stdout_res=() file_checks=() no_files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --status) status=$2; shift 2 ;;
    --stderr) stderr_res+=("$2"); shift 2 ;;
    --stdout) stdout_res+=("$2"); shift 2 ;;
    --file) file_checks+=("$2" "$3"); shift 3 ;;
    --no-file) no_files+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "run_case.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "run_case.sh: no command" >&2; exit 2; }

case_dir=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-e2e-XXXXXX")
[ -n "${KEEP_CASE:-}" ] || trap 'rm -rf "$case_dir"' EXIT
cmd=()
for a in "$@"; do
  # Relative paths of existing files still work after the cd below.
  if [[ "$a" != /* && "$a" == */* && -e "$a" ]]; then a="$PWD/$a"; fi
  cmd+=("${a//@CASE@/$case_dir}")
done

cd "$case_dir"
# The game's own preferences go to the case folder, never to the user's.
export XDG_CONFIG_HOME="$case_dir/config"
"${cmd[@]}" >"$case_dir/.stdout" 2>"$case_dir/.stderr"
got=$?

fail=0
complain() { echo "FAILED: $*" >&2; fail=1; }
[ "$got" -eq "$status" ] || complain "exit status $got, expected $status"
for re in "${stderr_res[@]}"; do
  grep -Eq -- "$re" "$case_dir/.stderr" || complain "no line of standard error matches: $re"
done
for re in "${stdout_res[@]}"; do
  grep -Eq -- "$re" "$case_dir/.stdout" || complain "no line of standard output matches: $re"
done
for ((i = 0; i < ${#file_checks[@]}; i += 2)); do
  f=${file_checks[i]} re=${file_checks[i + 1]}
  if [ ! -f "$case_dir/$f" ]; then complain "$f was not written"
  elif ! grep -Eq -- "$re" "$case_dir/$f"; then complain "no line of $f matches: $re"; fi
done
for f in "${no_files[@]}"; do
  [ ! -e "$case_dir/$f" ] || complain "$f should not exist"
done
if [ "$fail" -ne 0 ]; then
  echo "--- command: ${cmd[*]}" >&2
  echo "--- standard output:" >&2; cat "$case_dir/.stdout" >&2
  echo "--- standard error:" >&2; cat "$case_dir/.stderr" >&2
fi
exit "$fail"
