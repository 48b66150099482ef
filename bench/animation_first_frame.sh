#!/usr/bin/env bash
# An animation's first frame against the same picture alone, measured from
# outside with ../shared/bench's sampler under Xvfb: a lossy animated WebP of
# 40 photo-like 1920x1280 frames (its first frame marked with a colour no
# other frame has) and the still WebP of that first frame.
#  - first pixel: the viewer started on the file, until the first frame's
#    marker is on screen;
#  - key to pixel: the viewer on a still picture before it, a key, until the
#    marker is on screen: End to it as the last of five files (not
#    prefetched: its decode is part of the step), and Down to it as the next
#    of three after a dwell of DWELL_MS (prefetched). Either way another
#    still follows it, so the loader has work after the step in both cases.
#  - playing: the animation started, until its second frame (the first with
#    an orange marker) is on screen.
# The goal: the animation costs no more than its first frame alone.
# Usage: bench/animation_first_frame.sh path/to/zorvin [RUNS]
set -u
ZORVIN=$(realpath "${1:?usage: animation_first_frame.sh path/to/zorvin [RUNS]}")
RUNS=${2:-5}
DWELL_MS=${DWELL_MS:-1500}
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-animbench.XXXXXX")
XVFB_PID=""
VPID=""
cleanup() {
  [[ -n "$VPID" ]] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
mkdir -p "$WORK/bin" "$WORK/run" "$WORK/files" "$WORK/nav-still" "$WORK/nav-anim" "$WORK/jump-still" \
  "$WORK/jump-anim"
chmod 700 "$WORK/run"
cp "$ZORVIN" "$WORK/bin/zorvin"
cp "$(dirname "$ZORVIN")"/*.spi "$(dirname "$ZORVIN")"/*-codec.so "$WORK/bin/" || { echo "no plug-ins beside $ZORVIN" >&2; exit 1; }
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM

MARK=255,0,255   # the first frame's marker
BEFORE=0,255,255 # the marker of the still picture stepped from
# Photo-like frames: a drifting colour gradient under noise, softened, each
# with a centre square of side 30% of the width; the first frame's magenta,
# the others' orange. Lossy WebP at quality 90, 80 ms a frame.
/usr/bin/python3 - "$WORK" <<'PY' || exit 1
import sys
from PIL import Image, ImageFilter
work = sys.argv[1]
W, H = 1920, 1280
def frame(i, marker):
    r = Image.linear_gradient("L").resize((W, H)).rotate(i * 9, expand=False)
    g = Image.radial_gradient("L").resize((W, H))
    b = Image.effect_noise((W, H), 40).filter(ImageFilter.GaussianBlur(2))
    im = Image.merge("RGB", (r, g, b))
    im = Image.blend(im, Image.effect_noise((W, H), 30).convert("RGB"), 0.25)
    side = int(W * 0.3)
    im.paste(marker, ((W - side) // 2, (H - side) // 2, (W + side) // 2, (H + side) // 2))
    return im
frames = [frame(0, (255, 0, 255))] + [frame(i, (255, 128, 0)) for i in range(1, 40)]
frames[0].save(work + "/files/anim.webp", save_all=True, append_images=frames[1:], duration=80, loop=0,
               quality=90)
frames[0].save(work + "/files/still.webp", quality=90)
frame(0, (0, 255, 255)).save(work + "/files/before.webp", quality=90)
PY
for kind in still anim; do
  for n in 01 03; do cp "$WORK/files/before.webp" "$WORK/nav-$kind/$n.webp"; done
  cp "$WORK/files/$kind.webp" "$WORK/nav-$kind/02.webp"
  for n in 01 02 03 04; do cp "$WORK/files/before.webp" "$WORK/jump-$kind/$n.webp"; done
  cp "$WORK/files/$kind.webp" "$WORK/jump-$kind/05.webp"
done
ls -l "$WORK/files" >&2

start_xvfb || exit 1

first_pixel() { # FILE [COLOUR]
  printf '[Option]\nBuffer=2\n' > "$WORK/bin/Zorvin.ini"
  "$WORK/ttfp" run -n 5000 -T 30000 -c "${2:-$MARK}" -- "$WORK/bin/zorvin" "$1" \
    | sed -n 's/^ms=\([0-9]*\).*/\1/p'
}

key_to_pixel() { # FOLDER KEY
  printf '[Option]\nBuffer=2\n' > "$WORK/bin/Zorvin.ini"
  "$WORK/bin/zorvin" "$WORK/$1/01.webp" >>"$WORK/viewer.log" 2>&1 &
  VPID=$!
  if "$WORK/ttfp" wait -n 5000 -T 30000 -c "$BEFORE" >/dev/null; then
    "$WORK/ttfp" nav -n 5000 -T 30000 --pid "$VPID" --key "$2" --dwell "$DWELL_MS" -c "$MARK" \
      | sed -n 's/^step=.* ms=\([0-9]*\).*/\1/p'
  fi
  stop_pid "$VPID"
  VPID=""
}

for kind in still anim; do
  : > "$WORK/ttfp-$kind.ms"; : > "$WORK/nav0-$kind.ms"; : > "$WORK/navdwell-$kind.ms"
done
: > "$WORK/second.ms"
for r in $(seq 0 "$RUNS"); do  # run 0 warms the caches and is not counted
  for kind in still anim; do
    a=$(first_pixel "$WORK/files/$kind.webp")
    b=$(key_to_pixel "jump-$kind" End)
    c=$(key_to_pixel "nav-$kind" Down)
    if [[ $r -gt 0 ]]; then
      echo "$a" >> "$WORK/ttfp-$kind.ms"
      echo "$b" >> "$WORK/nav0-$kind.ms"
      echo "$c" >> "$WORK/navdwell-$kind.ms"
    fi
  done
  s=$(first_pixel "$WORK/files/anim.webp" 255,128,0)
  [[ $r -gt 0 ]] && echo "$s" >> "$WORK/second.ms"
  echo "run $r done" >&2
done

median() { grep -v '^$' "$1" | sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}'; }
range() { grep -v '^$' "$1" | sort -n | awk 'NR==1{lo=$1} {hi=$1} END {if (NR) print lo "-" hi; else print "-"}'; }
echo "ms, median (min-max) of $RUNS runs      still first frame   animated (40 frames)"
for m in "ttfp:first pixel" "nav0:key to pixel, End, not prefetched" "navdwell:key to pixel, Down, prefetched"; do
  f=${m%%:*}
  printf '%-38s %8s (%s) %10s (%s)\n' "${m#*:}" "$(median "$WORK/$f-still.ms")" "$(range "$WORK/$f-still.ms")" \
    "$(median "$WORK/$f-anim.ms")" "$(range "$WORK/$f-anim.ms")"
done
printf '%-38s %8s %4s %10s (%s)\n' "animation's second frame on screen" "" "" "$(median "$WORK/second.ms")" \
  "$(range "$WORK/second.ms")"
