#!/usr/bin/env bash
# Hostile things where the game expects a save file or a script: a FIFO, a
# link to /dev/zero, a folder, a file of 5 MB, a file it may not read; and
# planes with absurd figures. Each case must start (or be refused) within
# seconds, with a message, and never hang or abort.
#   hostile_files.sh VENTALOFT
set -uo pipefail
exe=$(realpath "$1")
root=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-hostile-XXXXXX")
[ -n "${KEEP_CASE:-}" ] || trap 'rm -rf "$root"' EXIT
failures=0 n=0

# Permissions do not stop root: as root, the cases about them run as nobody.
as=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null &&
   setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$exe" 2>/dev/null; then
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$root"
fi
user=()  # the prefix of the case that runs now

# run NAME EXPECTED_STATUS STDERR_REGEX -- ARGS...: the game within 20 s.
run() {
  local name=$1 want=$2 re=$3; shift 4
  n=$((n + 1))
  local start=$SECONDS
  "${user[@]}" timeout -s KILL 20 "$exe" "$@" >"$root/out" 2>"$root/err"
  local got=$? took=$((SECONDS - start))
  if [ "$got" != "$want" ] || ! grep -Eq -- "$re" "$root/err"; then
    echo "FAILED: $name: status $got (wanted $want) after ${took}s; stderr:" >&2
    grep -v '^ventaloft info' "$root/err" | head -5 >&2
    failures=$((failures + 1))
  else
    echo "ok: $name (${took}s)"
  fi
}

make_hostile() {  # KIND PATH
  case $1 in
    fifo) mkfifo "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    folder) mkdir "$2" ;;
    huge) head -c 5242880 /dev/urandom >"$2" ;;
    noperm) echo '[]' >"$2"; chmod 000 "$2" ;;
  esac
}

kinds="fifo zero folder huge"
[ "$(id -u)" != 0 ] || [ ${#as[@]} -gt 0 ] && kinds="$kinds noperm"

cat >"$root/menu.script" <<'S'
frames 3
expect-active GameTipPanel yes
quit
S
cat >"$root/settings.script" <<'S'
frames 3
expect-text GameTipPanel/TextDialogContent 星星和广告点的存档文件无法读取，请检查存档目录的权限！<br>本次未做任何更改。
quit
S

# A case folder that the user of the case owns.
case_dir() {
  mkdir -p "$1"
  [ ${#user[@]} -gt 0 ] && chown 65534:65534 "$1"
  return 0
}
own() { [ ${#user[@]} -gt 0 ] && chown -h 65534:65534 "$1"; return 0; }

for kind in $kinds; do
  user=()
  [ "$kind" = noperm ] && user=("${as[@]}")
  for file in tPlaenFor333.tq tSettingDataFeiJiFor888.tq; do
    d="$root/$kind-$file"; case_dir "$d"; make_hostile "$kind" "$d/$file"; own "$d/$file"
    # Set aside at start and told on the first screen.
    run "$file as $kind" 0 "was kept as" -- --headless --data-dir "$d" --script "$root/menu.script"
    ls "$d" | grep -q "^$file\.corrupt-" || { echo "FAILED: $file as $kind was not kept aside" >&2; failures=$((failures + 1)); }
  done
  d="$root/$kind-wallet"; case_dir "$d"; make_hostile "$kind" "$d/tAdLiBaoSettingFeiJiFor668.tq"
  own "$d/tAdLiBaoSettingFeiJiFor668.tq"
  # The wallet is never moved: told as unreadable, not as tampered.
  run "wallet as $kind" 0 "cannot read the wallet" -- --headless --data-dir "$d" --scene AdSettingScene \
    --script "$root/settings.script"
  s="$root/$kind.script"; make_hostile "$kind" "$s"; own "$s"
  case_dir "$root/scripts-$kind"
  run "--script as $kind" 1 "cannot read the script" -- --headless --data-dir "$root/scripts-$kind" --script "$s"
  rm -rf "$s"
done
user=()
run "--script ''" 1 "--script needs a file" -- --headless --data-dir "$root/scripts" --script ''

# Absurd plane figures: the run clamps what it uses and never hangs; NaN
# speed books a distance of 0, not an undefined cast.
plane() {  # SPEED ENERGY NAME
  printf '[{"id":1,"leixing":1,"name":"%s","pname":"FeiJi1","colorstring":"White","url":"FeiJi1","speed":%s,"nenghao":1.0,"nenghaoguaiwai":2.0,"guaiwaispeed":1.3,"maxnengliang":%s,"currentnengliang":110.0,"leijilicheng":0.0,"maxlicheng":0.0,"levelcount":0}]' "$3" "$1" "$2"
}
cat >"$root/fly.script" <<'S'
frames 2
click item#0
click BtnStart
frames 2
expect-scene GameScene
wait 3
quit
S
cat >"$root/nan.script" <<'S'
frames 2
click item#0
click BtnStart
frames 3
expect-text EndPanel/textBenCiLiCheng 0
quit
S
long=$(head -c 1000000 /dev/zero | tr '\0' 'x')
for c in '"Infinity" 110.0 inf' '1e30 110.0 huge' '"-Infinity" "Infinity" neg' '1.2 "NaN" nanenergy'; do
  set -- $c
  d="$root/plane-$3"; mkdir -p "$d"; plane "$1" "$2" "$3" >"$d/tPlaenFor333.tq"
  run "plane speed $1 energy $2" 0 "." -- --headless --data-dir "$d" --scene ReadyScene --script "$root/fly.script"
done
d="$root/plane-nan"; mkdir -p "$d"; plane '"NaN"' 0.0 nan >"$d/tPlaenFor333.tq"
run "plane speed NaN" 0 "." -- --headless --data-dir "$d" --scene ReadyScene --script "$root/nan.script"
d="$root/plane-longname"; mkdir -p "$d"; plane 1.2 110.0 "$long" >"$d/tPlaenFor333.tq"
run "a 1 MB plane name" 0 "." -- --headless --data-dir "$d" --scene ReadyScene --script "$root/fly.script"
if [ "$(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' "$d/ventaloft.log")" -gt 5000 ]; then
  echo "FAILED: a log line carries the whole name" >&2; failures=$((failures + 1))
fi

# A data folder under a folder the user may not read: a message, no abort.
if [ "$(id -u)" != 0 ] || [ ${#as[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] && user=("${as[@]}")
  chmod 644 "$root/menu.script"
  mkdir -p "$root/closed"; chmod 000 "$root/closed"
  run "data folder in an unreadable folder" 1 "data folder" -- --headless --data-dir "$root/closed/data" --script "$root/menu.script"
  chmod 755 "$root/closed"
  user=()
fi
echo "$n cases, $failures failed"
[ "$failures" = 0 ]
