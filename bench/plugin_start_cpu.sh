#!/usr/bin/env bash
# The viewer's CPU time from its start until a JPEG is on screen, with the
# HEIF and JPEG XL plug-ins as the viewer loads them (fronts that open their
# codec modules on first use) against the same plug-ins built whole (each
# codec module put in as the .spi, as they were before the fronts). The
# viewer is started RUNS times per kind, alternately, under Xvfb; the CPU
# (user + system, from /proc) is read once ../shared/bench's sampler sees the
# picture, and again 1.5 s later, when the start's work after the first
# paint (the plug-ins are loaded after it) is done. Prints the medians.
# Usage: bench/plugin_start_cpu.sh path/to/zorvin [RUNS]
set -u
ZORVIN=$(realpath "${1:?usage: plugin_start_cpu.sh path/to/zorvin [RUNS]}")
RUNS=${2:-15}
BUILD=$(dirname "$ZORVIN")
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-startcpu.XXXXXX")
XVFB_PID=""
VPID=""
cleanup() {
  [[ -n "$VPID" ]] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
mkdir -p "$WORK/run" "$WORK/front" "$WORK/whole"
chmod 700 "$WORK/run"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM

# front: the plug-ins as built; whole: heif.spi and jxl.spi are the codec
# modules themselves.
for kind in front whole; do
  cp "$ZORVIN" "$BUILD"/*.spi "$WORK/$kind/"
done
cp "$BUILD"/*-codec.so "$WORK/front/"
for m in "$BUILD"/*-codec.so; do
  name=$(basename "$m" -codec.so)
  cp "$m" "$WORK/whole/$name.spi"
done

/usr/bin/python3 - "$WORK/pic.jpg" <<'PY' || exit 1
import sys
from PIL import Image
im = Image.new("RGB", (1920, 1280), (200, 0, 150))
im = Image.blend(im, Image.effect_noise((1920, 1280), 6).convert("RGB"), 0.02)
im.save(sys.argv[1], quality=90)
print("%d,%d,%d" % im.getpixel((960, 640)), file=open(sys.argv[1] + ".colour", "w"))
PY
COLOUR=$(cat "$WORK/pic.jpg.colour")

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s "$WORK/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$WORK/display")"

TICK=$(getconf CLK_TCK)
cpu_ms() { awk -v t="$TICK" '{ print int(($14 + $15) * 1000 / t) }' "/proc/$VPID/stat"; }
# One start: the CPU in ms when the picture is on screen and 1.5 s later.
one_start() { # KIND
  "$WORK/$1/zorvin" "$WORK/pic.jpg" >>"$WORK/viewer.log" 2>&1 &
  VPID=$!
  if "$WORK/ttfp" wait -n 5000 -T 20000 -c "$COLOUR" >/dev/null; then
    shown=$(cpu_ms)
    sleep 1.5
    echo "$shown $(cpu_ms)"
  fi
  kill "$VPID" 2>/dev/null
  wait "$VPID" 2>/dev/null
  VPID=""
  sleep 0.3
}

for kind in front whole; do : > "$WORK/$kind.shown"; : > "$WORK/$kind.settled"; done
for r in $(seq 0 "$RUNS"); do  # run 0 warms the caches and is not counted
  for kind in whole front; do
    read -r shown settled <<<"$(one_start "$kind")"
    if [[ $r -gt 0 && -n "$shown" ]]; then
      echo "$shown" >> "$WORK/$kind.shown"
      echo "$settled" >> "$WORK/$kind.settled"
    fi
  done
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}'; }
echo "median CPU ms of a start   shown  settled  (starts: $(wc -l < "$WORK/front.shown"); load $(cut -d' ' -f1-3 /proc/loadavg))"
for kind in whole front; do
  printf '%-26s %6s %8s\n' "plug-ins $kind" "$(median "$WORK/$kind.shown")" "$(median "$WORK/$kind.settled")"
done
