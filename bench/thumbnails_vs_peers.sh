#!/usr/bin/env bash
# Thumbnails of a folder of 500 photos (the bench's 1920x1280 JPEG, each
# re-encoded with a small change so the files differ), ours against gThumb,
# geeqie and nsxiv, under Xvfb with private HOME/XDG dirs per run:
#  cold  - the same work for every viewer: from its start until all COUNT
#          thumbnails are in its cache folder (ours, gThumb and geeqie: the
#          shared $XDG_CACHE_HOME/thumbnails/normal; nsxiv: its own
#          $XDG_CACHE_HOME/nsxiv). Ours gets G once its window is up; geeqie
#          gets T (its list view's thumbnails, which it makes for the whole
#          folder into the shared cache; no setting in its settings file
#          turned them on at start, and a partial settings file stops them).
#  warm  - the same start with every thumbnail already cached, until the
#          thumbnail of the first file, a solid magenta picture, shows
#          (sampler: ttfp wait). Ours and geeqie start on p001.jpg, so that
#          the magenta seen is the thumbnail, not the picture shown. geeqie
#          then scrolls its list to p001, so first.jpg's row is out of view
#          and its warm figure is "not seen"; opened on the folder instead
#          it shows first.jpg as the picture. Its warm time is not measured.
#  strip - first pixel of the current picture (the magenta one) with the
#          strip shown (Option ThumbStrip=1) and hidden (ttfp run).
# Prints medians of RUNS and ours/peer; the goal is half the best peer's time.
# A viewer that stops short of COUNT is timed at its last new thumbnail once
# none came for QUIET s (3), and the number made is printed beside it.
#
# Peers (bench dependency only): apt-get install gthumb geeqie nsxiv xdotool
# Usage: bench/thumbnails_vs_peers.sh path/to/zorvin [IMGS] [RUNS]
#   IMGS: output of ../shared/bench/make_images.sh (made here when missing)
#   PEERS="gthumb geeqie nsxiv" COLD_TIMEOUT=90 (seconds)
set -u
ZORVIN=$(realpath "${1:?usage: thumbnails_vs_peers.sh path/to/zorvin [IMGS] [RUNS]}")
IMGS=${2:-}
RUNS=${3:-${RUNS:-3}}
COLD_TIMEOUT=${COLD_TIMEOUT:-90}
QUIET=${QUIET:-3}
PEERS=${PEERS-gthumb geeqie nsxiv}  # PEERS= for ours alone
COUNT=${COUNT:-500}
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-thumbbench.XXXXXX")
XVFB_PID="" DBUS_PID="" VPID=""
cleanup() {
  stop_pid "$VPID"
  stop_pid "$DBUS_PID"
  stop_pid "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
if [[ -z $IMGS ]]; then
  IMGS=$WORK/imgs
  "$SHARED/make_images.sh" "$IMGS" >&2 || exit 1
fi
mkdir -p "$WORK/bin" "$WORK/pics"
cp "$ZORVIN" "$WORK/bin/zorvin"

# first.jpg: solid magenta, the first file in the name order; p001..p499: the
# bench photo with a small grey block in the corner that differs per file.
echo "making $COUNT pictures" >&2
/usr/bin/python3 - "$IMGS/mid.jpg" "$WORK/pics" "$COUNT" <<'PY' || exit 1
import sys
from PIL import Image
src, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
photo = Image.open(src).convert("RGB")
Image.new("RGB", photo.size, (255, 0, 255)).save(folder + "/first.jpg", quality=90)
for i in range(1, count):
    pic = photo.copy()
    pic.paste((i % 200 + 20, i // 2 % 200 + 20, 128), (8, 8, 40, 40))
    pic.save("%s/p%03d.jpg" % (folder, i), quality=90)
PY
cat "$WORK/pics"/* >/dev/null

start_xvfb || exit 1
export NO_AT_BRIDGE=1

# Fresh private HOME and XDG dirs, a fresh D-Bus session bus.
fresh_home() {
  stop_pid "$DBUS_PID"
  rm -rf "$WORK/home"
  export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config XDG_CACHE_HOME=$WORK/home/.cache \
    XDG_DATA_HOME=$WORK/home/.local/share XDG_RUNTIME_DIR=$WORK/home/run
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>>"$WORK/dbus.log" &
  DBUS_PID=$!
  for _ in $(seq 50); do [[ -S $XDG_RUNTIME_DIR/bus ]] && break; sleep 0.05; done
  configure_geeqie
}

# geeqie: no settings file. Its defaults keep thumbnails in the shared
# freedesktop cache; a settings file that names only some options (even
# thumbnails.spec_standard and enable_caching alone) leaves it making none.
configure_geeqie() {
  rm -f "$XDG_CONFIG_HOME/geeqie/geeqierc.xml"
}

cache_dir() { # VIEWER
  case $1 in
    nsxiv) echo "$XDG_CACHE_HOME/nsxiv" ;;
    *) echo "$XDG_CACHE_HOME/thumbnails/normal" ;;
  esac
}
count_thumbs() { find "$1" -type f \( -name "*.png" -o -path "*/nsxiv/*" \) 2>/dev/null | wc -l; }

start_viewer() { # VIEWER
  local cmd
  case $1 in
    zorvin) printf '[Option]\nThumbStrip=0\n' >"$WORK/bin/Zorvin.ini"
      cmd=("$WORK/bin/zorvin" "$WORK/pics/p001.jpg") ;;
    gthumb) cmd=(gthumb "$WORK/pics") ;;
    geeqie) cmd=(geeqie "$WORK/pics/p001.jpg") ;;
    nsxiv) cmd=(nsxiv -t "$WORK/pics"/*.jpg) ;;
  esac
  "${cmd[@]}" >>"$WORK/viewers.log" 2>&1 &
  VPID=$!
}

# Waits for the viewer's window, gives it the focus and presses KEY: G
# opens our grid, T turns geeqie's thumbnails on.
press_when_up() { # KEY
  local win
  local i
  for i in $(seq 1000); do  # xdotool's own --sync waits in steps of half a second
    win=$(xdotool search --onlyvisible --pid "$VPID" 2>/dev/null | head -n1)
    [[ -n $win ]] && break
    sleep 0.02
  done
  [[ -n $win ]] || return 1
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key "$1"
}

# The key a viewer needs once its window is up, if any.
key_for() {
  case $1 in
    zorvin) echo g ;;
    geeqie) echo t ;;
  esac
}

since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN {printf "%d", (b - a) * 1000}'; }

# A viewer that stops short of COUNT is timed at its last new thumbnail once
# none came for QUIET s.
cold_once() { # VIEWER -> "MS MADE", or "none MADE" when nothing came
  local v=$1 dir t0 n=0 last=0 at=none deadline quiet
  dir=$(cache_dir "$v")
  t0=$EPOCHREALTIME
  start_viewer "$v"
  if [[ -n $(key_for "$v") ]] && ! press_when_up "$(key_for "$v")"; then
    stop_pid "$VPID"; VPID=; echo "none 0"; return
  fi
  deadline=$((SECONDS + COLD_TIMEOUT))
  quiet=$((SECONDS + COLD_TIMEOUT))
  while ((SECONDS < deadline && SECONDS < quiet)); do
    n=$(count_thumbs "$dir")
    if ((n > last)); then last=$n at=$(since "$t0") quiet=$((SECONDS + QUIET)); fi
    ((n >= COUNT)) && break
    sleep 0.05
  done
  echo "$at $last"
  stop_pid "$VPID"
  VPID=
}

warm_once() { # VIEWER (cache left by its cold run) -> ms
  local v=$1 t0
  rm -rf "$XDG_CONFIG_HOME"  # the settings the cold run saved, not the cache
  mkdir -p "$XDG_CONFIG_HOME"
  configure_geeqie
  t0=$EPOCHREALTIME
  start_viewer "$v"
  if [[ -n $(key_for "$v") ]] && ! press_when_up "$(key_for "$v")"; then echo "no window"
  elif [[ -n $(key_for "$v") ]] && ! echo "$(since "$t0")" >>"$WORK/window.$v"; then echo "no window"
  elif "$WORK/ttfp" wait -n 2000 -t 12 -T 20000 -c 255,0,255 >/dev/null 2>&1; then since "$t0"
  else echo "not seen"; fi
  stop_pid "$VPID"
  VPID=
}

strip_once() { # 0 or 1
  printf '[Option]\nThumbStrip=%s\n' "$1" >"$WORK/bin/Zorvin.ini"
  "$WORK/ttfp" run -n 100000 -t 12 -T 20000 -c 255,0,255 -- "$WORK/bin/zorvin" "$WORK/pics/first.jpg" \
    2>>"$WORK/viewers.log" | sed -n 's/.*ms=\([0-9]*\).*/\1/p'
}

viewers=(zorvin)
for p in $PEERS; do
  if command -v "$p" >/dev/null; then viewers+=("$p"); else echo "skipping $p: not installed" >&2; fi
done

record() { # FILE VALUE: numbers go to FILE, anything else to FILE.note
  if [[ $2 =~ ^[0-9]+$ ]]; then echo "$2" >>"$1"; else echo "$2" >>"$1.note"; fi
}
for r in $(seq 1 "$RUNS"); do
  for v in "${viewers[@]}"; do
    fresh_home  # here, not in the $(...) below: the bus outlives it
    c=$(cold_once "$v"); record "$WORK/cold.$v" "${c% *}"; echo "${c#* }" >>"$WORK/made.$v"
    w=$(warm_once "$v"); record "$WORK/warm.$v" "$w"
    echo "run $r $v: cold ${c% *} ms (${c#* } made), warm ${w} ms" >&2
    sleep 0.5
  done
  for s in 0 1; do
    ms=$(strip_once "$s"); record "$WORK/strip.$s" "${ms:-none}"
    echo "run $r strip=$s: ${ms:-none} ms" >&2
  done
done

median() { [[ -s $1 ]] && sort -n "$1" | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}' || echo none; }
notes() { [[ -s $1.note ]] && echo " ($(sort "$1.note" | uniq -c | awk '{$1=$1" x"; print}' | paste -sd, -))"; }
for phase in cold warm; do
  case $phase in
    cold) echo "cold cache: start until all $COUNT thumbnails are in the cache (ms, median of $RUNS)" ;;
    warm) echo "warm cache: start until the first file's thumbnail shows (ms, median of $RUNS)" ;;
  esac
  ours=$(median "$WORK/$phase.zorvin")
  made() { [[ $phase == cold ]] && echo "  made $(median "$WORK/made.$1") of $COUNT"; }
  best=
  for v in "${viewers[@]}"; do
    m=$(median "$WORK/$phase.$v")
    ratio=
    [[ $v != zorvin && $m != none && $ours != none ]] && ratio="  ours/$v $(awk -v a="$ours" -v b="$m" 'BEGIN {printf "%.2f", a / b}')"
    [[ $v != zorvin && $m != none ]] && { [[ -z $best || $m -lt $best ]] && best=$m; }
    printf '  %-8s %7s%s%s%s\n' "$v" "$m" "$(made "$v")" "$ratio" "$(notes "$WORK/$phase.$v")"
  done
  [[ $phase == cold ]] && echo "  (a viewer that made fewer thumbnails than another is not timed on the same work)"
  [[ -n $best && $ours != none ]] && echo "  ours / best peer: $(awk -v a="$ours" -v b="$best" 'BEGIN {printf "%.2f", a / b}') (goal: at most 0.50)"
done
echo "warm cache, where the time goes: start until the window is up and its key sent (ms, median of $RUNS)"
for v in "${viewers[@]}"; do
  [[ -s $WORK/window.$v ]] && printf '  %-8s %7s of %s\n' "$v" "$(median "$WORK/window.$v")" "$(median "$WORK/warm.$v")"
done
echo "first pixel of the current picture (ms, median of $RUNS)"
off=$(median "$WORK/strip.0") on=$(median "$WORK/strip.1")
printf '  strip hidden %6s\n  strip shown  %6s%s\n' "$off" "$on" "$(notes "$WORK/strip.1")"
[[ $off != none && $on != none ]] && echo "  shown / hidden: $(awk -v a="$on" -v b="$off" 'BEGIN {printf "%.2f", a / b}')"
