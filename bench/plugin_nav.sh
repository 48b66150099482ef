#!/usr/bin/env bash
# Key to pixel when stepping through a folder of 12 HEICs against a folder of
# the same 12 pictures as JPEGs (4000 x 3000 each), measured from outside
# with ../shared/bench's sampler (ttfp nav) under Xvfb: Down, then a dwell of
# DWELL_MS (1500) in which the viewer prefetches the next picture, as a user
# looks at each. The goal: a HEIC step as quick as a JPEG step. Prints the
# medians and 90th percentiles and the machine's load (the machine may be
# shared).
# Usage: [PICTURES=folder] bench/plugin_nav.sh path/to/zorvin [RUNS]
set -u
ZORVIN=$(realpath "${1:?usage: plugin_nav.sh path/to/zorvin [RUNS]}")
RUNS=${2:-3}
DWELL_MS=${DWELL_MS:-1500}
BUILD=$(dirname "$ZORVIN")
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-pluginnav.XXXXXX")
XVFB_PID=""
VPID=""
cleanup() {
  [[ -n "$VPID" ]] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
mkdir -p "$WORK/bin" "$WORK/run" "$WORK/jpg" "$WORK/heic"
chmod 700 "$WORK/run"
cp "$ZORVIN" "$BUILD"/*.spi "$WORK/bin/"
cp "$BUILD"/*-codec.so "$WORK/bin/" 2>/dev/null
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM

# PICTURES=folder keeps the pictures there for the next run (they take long
# to make).
PICTURES=${PICTURES:-}
if [[ -n "$PICTURES" && -s "$PICTURES/colours" ]]; then
  cp -r "$PICTURES"/jpg "$PICTURES"/heic "$PICTURES"/colours "$WORK/"
else
  # Twelve pictures, each one saturated colour with mild noise (so that the
  # decode costs about what a photograph's does), as JPEG (quality 90) and as
  # HEIC (libheif's encoder, x265's fastest preset: the files take long enough
  # to make as it is); their colours in order.
  /usr/bin/python3 - "$WORK" > "$WORK/colours" <<'PY' || exit 1
import colorsys, sys
from PIL import Image
for i in range(12):
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb(i / 12, 1, 1))
    im = Image.new("RGB", (4000, 3000), (r, g, b))
    noise = Image.effect_noise((4000, 3000), 6).convert("RGB")
    im = Image.blend(im, noise, 0.02)
    im.save("%s/jpg/%02d.jpg" % (sys.argv[1], i + 1), quality=90)
    im.save("%s/%02d.png" % (sys.argv[1], i + 1))
    print("%d,%d,%d" % tuple(im.getpixel((2000, 1500))))
PY
  for i in $(seq -w 1 12); do
    heif-enc -q 85 -p preset=ultrafast "$WORK/$i.png" -o "$WORK/heic/$i.heic" >/dev/null \
      || { echo "heif-enc failed" >&2; exit 1; }
    rm -f "$WORK/$i.png"
  done
  if [[ -n "$PICTURES" ]]; then
    mkdir -p "$PICTURES" && cp -r "$WORK"/jpg "$WORK"/heic "$WORK"/colours "$PICTURES/"
  fi
fi
mapfile -t COLS < "$WORK/colours"
navcols=()
for c in "${COLS[@]:1}"; do navcols+=(-c "$c"); done

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s "$WORK/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$WORK/display")"

# One run: the viewer on the folder's first picture, then 11 times Down.
one_run() { # KIND
  "$WORK/bin/zorvin" "$WORK/$1/01.$1" >>"$WORK/viewer.log" 2>&1 &
  VPID=$!
  if "$WORK/ttfp" wait -n 5000 -t 16 -T 30000 -c "${COLS[0]}" >/dev/null; then
    "$WORK/ttfp" nav -n 5000 -t 16 -T 30000 --pid "$VPID" --key Down --dwell "$DWELL_MS" "${navcols[@]}" \
      | sed -n 's/^step=.* ms=\([0-9]*\).*/\1/p'
  fi
  kill "$VPID" 2>/dev/null
  wait "$VPID" 2>/dev/null
  VPID=""
}

cat "$WORK"/jpg/* "$WORK"/heic/* >/dev/null  # in the file cache
: > "$WORK/jpg.ms"
: > "$WORK/heic.ms"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for r in $(seq 0 "$RUNS"); do  # run 0 warms the caches and is not counted
  for kind in jpg heic; do
    out=$(one_run "$kind")
    [[ $r -gt 0 ]] && printf '%s\n' "$out" | grep . >> "$WORK/$kind.ms"
  done
  echo "run $r done" >&2
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}'; }
p90() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int(NR*0.9+0.5)]; else print "none"}'; }
echo "folder  steps  median  p90   (ms, Down to the next picture on screen, dwell ${DWELL_MS} ms)"
printf 'JPEG    %5d  %6s  %4s\n' "$(wc -l < "$WORK/jpg.ms")" "$(median "$WORK/jpg.ms")" "$(p90 "$WORK/jpg.ms")"
printf 'HEIC    %5d  %6s  %4s\n' "$(wc -l < "$WORK/heic.ms")" "$(median "$WORK/heic.ms")" "$(p90 "$WORK/heic.ms")"
echo "load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
echo "steps in order (ms): JPEG $(tr '\n' ' ' < "$WORK/jpg.ms")"
echo "                     HEIC $(tr '\n' ' ' < "$WORK/heic.ms")"
