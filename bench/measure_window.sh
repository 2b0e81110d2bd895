#!/usr/bin/env bash
# measure_window.sh - start a desktop (X11/SDL) program under a private Xvfb and print
#   window_ms : ms from process start to the first top-level window being mapped
#   frame_ms  : ms from process start to the first non-uniform (drawn) content in it
#   rss_mb    : resident memory (sum over the program's session) N s after start
#               (or when the first frame is seen, if that takes longer than N s)
#   cpu_pct   : CPU use (user+sys, 100 = one core) of the program over the N s after that
#   xvfb_pct  : CPU use of the X server over the same window (the X side of drawing)
# and optionally, after sending xdotool input (e.g. to start a game), the same CPU
# figures over a further N s ("play" phase).
#
# Usage: measure_window.sh [options] -- command [args...]
#   -n N      seconds to wait before the RSS sample and length of each CPU window (default 10)
#   -r R      repetitions (default 3); per-run lines plus a median line are printed
#   -k CMDS   xdotool command chain sent after the idle phase, e.g. "key Return sleep 1 keydown space"
#             (the window is focused first; any key held with keydown is released at the end)
#   -w S      seconds to settle after -k before the play CPU window (default 2)
#   -s WxHxD  Xvfb screen (default 1920x1200x24)
#   -H DIR    use DIR as HOME for every run (default: a fresh empty HOME per run)
#   -o DIR    keep per-run logs and screenshots (.xwd, and .png when ImageMagick is installed) in DIR
#   -t MS     give up waiting for a window after MS ms (default 20000)
#   -c DIR    Mesa shader cache dir shared by all runs (default: a fresh one inside each run's HOME,
#             i.e. a cold cache; with -H the cache in that HOME persists, i.e. warm after run 1)
# Scratch files go to $MEASURE_WORKDIR (default: a fresh temporary folder).
# The header's calib_ms times a fixed busy loop: this machine's speed was seen to drift ~40%
# within an hour, so compare programs in back-to-back (or interleaved) series with similar calib_ms.
# Environment is passed through, e.g.:  SDL_AUDIODRIVER=dummy ./measure_window.sh -- mygame --window
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), gcc + libx11-dev (a small helper is compiled once),
#        xdotool (only for -k), xwd (x11-apps, only for -o).
set -u
source "$(cd "$(dirname "$0")" && pwd)/xvfb.sh"

N=10; R=3; KEYS=""; SETTLE=2; SCREEN=1920x1200x24; FIXHOME=""; OUT=""; TIMEOUT_MS=20000; SHADERS=""
usage() { awk 'NR>1 && /^#/ {sub(/^# ?/, ""); print; next} NR>1 {exit}' "$0"; exit "${1:-2}"; }
while getopts "n:r:k:w:s:H:o:t:c:h" opt; do
  case $opt in
    n) N=$OPTARG;; r) R=$OPTARG;; k) KEYS=$OPTARG;; w) SETTLE=$OPTARG;; s) SCREEN=$OPTARG;;
    H) FIXHOME=$OPTARG;; o) OUT=$OPTARG;; t) TIMEOUT_MS=$OPTARG;; c) SHADERS=$OPTARG;; h) usage 0;; *) usage;;
  esac
done
shift $((OPTIND-1))
[ "${1:-}" = "--" ] && shift
[ $# -ge 1 ] || usage

for t in Xvfb xdpyinfo gcc; do command -v $t >/dev/null || { echo "measure_window.sh: missing $t" >&2; exit 1; }; done
[ -n "$KEYS" ] && { command -v xdotool >/dev/null || { echo "measure_window.sh: -k needs xdotool" >&2; exit 1; }; }
[ -n "$OUT" ] && mkdir -p "$OUT"

# ---- helper: waits for the first MapNotify of a top-level window, then polls its pixels
WORK=${MEASURE_WORKDIR:-$(mktemp -d)}
mkdir -p "$WORK"
HELPER_DIR=$WORK
HELPER=$HELPER_DIR/xwatch
if [ ! -x "$HELPER" ] || [ "$0" -nt "$HELPER" ]; then
  mkdir -p "$HELPER_DIR"
  cat > "$HELPER_DIR/xwatch.c" <<'EOF'
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <stdint.h>
#include <sys/time.h>
#include <unistd.h>
static long long now_us(void){struct timeval t;gettimeofday(&t,0);return (long long)t.tv_sec*1000000+t.tv_usec;}
static int xerr(Display*d,XErrorEvent*e){(void)d;(void)e;return 0;}
/* 1 = window shows more than one colour, 0 = uniform, -1 = cannot read */
static int drawn(Display*d,Window w,Window root){
  XWindowAttributes a; if(!XGetWindowAttributes(d,w,&a)||a.map_state!=IsViewable) return -1;
  int rx,ry; Window c; XTranslateCoordinates(d,w,root,0,0,&rx,&ry,&c);
  XWindowAttributes ra; XGetWindowAttributes(d,root,&ra);
  int x0=rx<0?-rx:0, y0=ry<0?-ry:0;
  int x1=a.width,y1=a.height; if(rx+x1>ra.width)x1=ra.width-rx; if(ry+y1>ra.height)y1=ra.height-ry;
  if(x1<=x0||y1<=y0) return -1;
  XImage*im=XGetImage(d,w,x0,y0,x1-x0,y1-y0,AllPlanes,ZPixmap); if(!im) return -1;
  int res=0; unsigned long first=XGetPixel(im,0,0)&0xFFFFFF;
  if(im->bits_per_pixel==32){
    for(int y=0;y<im->height&&!res;y++){uint32_t*p=(uint32_t*)(im->data+y*im->bytes_per_line);
      for(int x=0;x<im->width;x++) if((p[x]&0xFFFFFF)!=first){res=1;break;}}
  } else {
    for(int y=0;y<im->height&&!res;y+=2) for(int x=0;x<im->width;x+=2)
      if((XGetPixel(im,x,y)&0xFFFFFF)!=first){res=1;break;}
  }
  XDestroyImage(im); return res;
}
int main(int argc,char**argv){
  long long timeout=(argc>1?atoll(argv[1]):20000)*1000LL;
  Display*d=XOpenDisplay(NULL); if(!d){puts("error no-display");return 1;}
  XSetErrorHandler(xerr);
  Window root=DefaultRootWindow(d);
  XSelectInput(d,root,SubstructureNotifyMask); XSync(d,False);
  printf("ready %lld\n",now_us()); fflush(stdout);
  long long start=now_us(); Window w=0; int mapped_seen=0;
  for(;;){
    while(XPending(d)){XEvent e; XNextEvent(d,&e);
      if(e.type==MapNotify && e.xmap.event==root){
        XWindowAttributes a;
        if(XGetWindowAttributes(d,e.xmap.window,&a) && a.width*a.height>1){
          w=e.xmap.window;
          if(!mapped_seen){printf("map 0x%lx %lld %dx%d\n",w,now_us(),a.width,a.height);fflush(stdout);mapped_seen=1;}
          else {printf("remap 0x%lx %lld %dx%d\n",w,now_us(),a.width,a.height);fflush(stdout);}
        }
      }
    }
    if(w){int r=drawn(d,w,root); if(r==1){printf("frame 0x%lx %lld\n",w,now_us());fflush(stdout);return 0;}}
    if(now_us()-start>timeout){puts(mapped_seen?"timeout-frame":"timeout-map");fflush(stdout);return 2;}
    usleep(w?5000:1000);
  }
}
EOF
  gcc -O2 -o "$HELPER" "$HELPER_DIR/xwatch.c" -lX11 || { echo "measure_window.sh: cannot build helper (need libx11-dev)" >&2; exit 1; }
fi

# ---- small utilities
now_ms() { local t=$EPOCHREALTIME; echo $(( ${t%.*}*1000 + 10#${t#*.}/1000 )); }
HZ=$(getconf CLK_TCK)
# sum of utime+stime (ticks) over all processes of a session
sess_ticks() {
  local sid=$1 sum=0 p f
  for p in $(ps -o pid= --sid "$sid" 2>/dev/null); do
    f=$(cat /proc/$p/stat 2>/dev/null) || continue
    f=${f##*) }; set -- $f            # fields after "(comm) ": state=1 ... utime=12 stime=13
    sum=$(( sum + ${12} + ${13} ))
  done
  echo $sum
}
pid_ticks() { local f; f=$(cat /proc/$1/stat 2>/dev/null) || { echo 0; return; }; f=${f##*) }; set -- $f; echo $(( ${12} + ${13} )); }
sess_rss_kb() { ps -o rss= --sid "$1" 2>/dev/null | awk '{s+=$1} END{print s+0}'; }
cpu_window() {  # $1=sid $2=xvfb pid $3=seconds -> "prog_pct xvfb_pct"
  local a b xa xb t0 t1
  a=$(sess_ticks "$1"); xa=$(pid_ticks "$2"); t0=$(now_ms)
  sleep "$3"
  b=$(sess_ticks "$1"); xb=$(pid_ticks "$2"); t1=$(now_ms)
  awk -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" -v hz="$HZ" -v ms=$((t1-t0)) \
    'BEGIN{printf "%.1f %.1f", (b-a)/hz/(ms/1000)*100, (xb-xa)/hz/(ms/1000)*100}'
}
median() { sort -g | awk '{a[NR]=$1} END{ if(NR==0){print "NA"} else if(NR%2){print a[(NR+1)/2]} else {printf "%.1f\n",(a[NR/2]+a[NR/2+1])/2} }'; }
snap() {  # $1=display $2=file stem
  [ -n "$OUT" ] || return 0
  command -v xwd >/dev/null || return 0
  xwd -silent -root -display "$1" -out "$2.xwd" 2>/dev/null
  [ -x /usr/bin/convert ] && /usr/bin/convert "xwd:$2.xwd" "$2.png" 2>/dev/null && rm -f "$2.xwd"
}

RESULTS=$(mktemp "$WORK/results.XXXXXX")
cleanup_run() {
  [ -n "${GPID:-}" ] && { kill -TERM -- -"$GPID" 2>/dev/null; for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$GPID" 2>/dev/null || break; sleep 0.2; done; kill -KILL -- -"$GPID" 2>/dev/null; }
  [ -n "${WPID:-}" ] && kill "$WPID" 2>/dev/null
  [ -n "${XPID:-}" ] && { kill "$XPID" 2>/dev/null; wait "$XPID" 2>/dev/null; }
  [ -n "${RUNHOME:-}" ] && [ -z "$FIXHOME" ] && rm -rf "$RUNHOME"
  GPID=""; WPID=""; XPID=""; RUNHOME=""
}
trap 'cleanup_run; rm -f "$RESULTS"; exit 130' INT TERM

# calibration: ms for a fixed single-core busy loop (median of 3); compare series only when similar
calib() { local a b; a=$(now_ms); awk 'BEGIN{for(i=0;i<5e6;i++)s+=i}'; b=$(now_ms); echo $((b-a)); }
CALIB=$( { calib; calib; calib; } | median)
echo "# $(date -u +%FT%TZ) cores=$(nproc) calib_ms=$CALIB screen=$SCREEN n=${N}s runs=$R cmd: $*"
for run in $(seq 1 "$R"); do
  xvfb_start "$SCREEN" || exit 1
  DISP=$XVFB_DISPLAY XPID=$XVFB_PID
  WATCH=$(mktemp "$WORK/watch.XXXXXX")
  DISPLAY=$DISP "$HELPER" "$TIMEOUT_MS" > "$WATCH" &
  WPID=$!
  for _ in $(seq 200); do grep -q '^ready' "$WATCH" && break; sleep 0.01; done
  if [ -n "$FIXHOME" ]; then RUNHOME=$FIXHOME; mkdir -p "$RUNHOME"; else RUNHOME=$(mktemp -d "$WORK/home.XXXXXX"); fi; mkdir -p "$RUNHOME/.cache"  # a real HOME has one: without it Mesa keeps no shader cache at all
  mkdir -p -m 700 "$RUNHOME/.run"   # private XDG_RUNTIME_DIR (keeps e.g. libpulse out of /tmp)
  LOG=${OUT:+$OUT/run$run.log}; LOG=${LOG:-/dev/null}
  T0=$(now_ms)
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
      MESA_SHADER_CACHE_DIR="${SHADERS:-$RUNHOME/.cache/mesa_shader_cache}" \
      XDG_RUNTIME_DIR="$RUNHOME/.run" DISPLAY="$DISP" HOME="$RUNHOME" setsid "$@" >"$LOG" 2>&1 < /dev/null &
  GPID=$!                      # setsid execs in place, so this pid is the session id
  # wait for the helper (first drawn frame or timeout), but stop early if the program exits
  while kill -0 "$WPID" 2>/dev/null; do
    kill -0 "$GPID" 2>/dev/null || { sleep 0.2; kill "$WPID" 2>/dev/null; break; }
    sleep 0.02
  done
  wait "$WPID" 2>/dev/null; WPID=""
  MAPUS=$(awk '$1=="map"{print $3; exit}' "$WATCH"); FRUS=$(awk '$1=="frame"{print $3; exit}' "$WATCH")
  WIN=$(awk '$1=="map"{print $2; exit}' "$WATCH"); WSIZE=$(awk '$1=="map"{print $4; exit}' "$WATCH")
  REMAPS=$(grep -c '^remap' "$WATCH")
  rm -f "$WATCH"
  WMS=NA; FMS=NA
  [ -n "$MAPUS" ] && WMS=$(( MAPUS/1000 - T0 ))
  [ -n "$FRUS" ] && FMS=$(( FRUS/1000 - T0 ))
  # RSS at N s after start
  REST=$(( T0 + N*1000 - $(now_ms) )); [ $REST -gt 0 ] && sleep "$(awk -v m=$REST 'BEGIN{print m/1000}')"
  if kill -0 "$GPID" 2>/dev/null; then
    RSS=$(awk -v k="$(sess_rss_kb "$GPID")" 'BEGIN{printf "%.1f", k/1024}')
    snap "$DISP" "$OUT/run$run-idle"
    read -r CPU XCPU < <(cpu_window "$GPID" "$XPID" "$N")
    kill -0 "$GPID" 2>/dev/null || { CPU=NA; XCPU=NA; }
  else RSS=NA; CPU=NA; XCPU=NA; fi
  PCPU=NA; PXCPU=NA
  if [ -n "$KEYS" ] && kill -0 "$GPID" 2>/dev/null; then
    [ -n "$WIN" ] && DISPLAY=$DISP xdotool windowfocus "$WIN" 2>/dev/null
    # shellcheck disable=SC2086
    DISPLAY=$DISP xdotool $KEYS 2>/dev/null
    sleep "$SETTLE"
    if kill -0 "$GPID" 2>/dev/null; then
      read -r PCPU PXCPU < <(cpu_window "$GPID" "$XPID" "$N")
      snap "$DISP" "$OUT/run$run-play"
      kill -0 "$GPID" 2>/dev/null || { PCPU=NA; PXCPU=NA; }
    fi
    # release keys that were held down
    read -r -a KA <<< "$KEYS"
    for i in "${!KA[@]}"; do [ "${KA[$i]}" = keydown ] && DISPLAY=$DISP xdotool keyup "${KA[$((i+1))]:-}" 2>/dev/null; done
  fi
  ALIVE=yes; kill -0 "$GPID" 2>/dev/null || ALIVE=no
  LINE="window_ms=$WMS frame_ms=$FMS rss_mb=$RSS cpu_idle_pct=$CPU xvfb_idle_pct=$XCPU"
  [ -n "$KEYS" ] && LINE="$LINE cpu_play_pct=$PCPU xvfb_play_pct=$PXCPU"
  echo "run $run: $LINE window=${WSIZE:-none} remaps=$REMAPS alive_at_end=$ALIVE"
  echo "$LINE" >> "$RESULTS"
  cleanup_run
done

printf "median of %s runs:" "$R"
for key in window_ms frame_ms rss_mb cpu_idle_pct xvfb_idle_pct cpu_play_pct xvfb_play_pct; do
  grep -q "$key=" "$RESULTS" || continue
  v=$(grep -o "$key=[^ ]*" "$RESULTS" | cut -d= -f2 | grep -v NA | median)
  printf " %s=%s" "$key" "$v"
done
echo
rm -f "$RESULTS"
