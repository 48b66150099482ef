#!/usr/bin/env bash
# Key to pixel: Delete (ConfirmDelete=0, to a scratch trash) against Down on
# the same 12-picture folder, measured from outside with ../shared/bench's
# sampler (ttfp nav) under Xvfb. After each key the harness waits DWELL_MS,
# so the neighbour is prefetched, as when a user looks before deleting. The
# goal: the median of Delete within 20 ms of the median of Down.
# Usage: bench/delete_vs_next.sh path/to/zorvin [RUNS]
set -u
ZORVIN=$(realpath "${1:?usage: delete_vs_next.sh path/to/zorvin [RUNS]}")
RUNS=${2:-3}
DWELL_MS=${DWELL_MS:-1500}
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-delbench.XXXXXX")
XVFB_PID=""
VPID=""
cleanup() {
  [[ -n "$VPID" ]] && kill "$VPID" 2>/dev/null && wait "$VPID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
mkdir -p "$WORK/bin" "$WORK/run" "$WORK/src"
chmod 700 "$WORK/run"
cp "$ZORVIN" "$WORK/bin/zorvin"
printf '[Option]\nConfirmDelete=0\n' > "$WORK/bin/Zorvin.ini"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
unset QT_QPA_PLATFORM

# Twelve 4000x3000 JPEGs, each one saturated colour with mild noise (the
# decode costs what a photograph's does); their colours in order.
/usr/bin/python3 - "$WORK/src" > "$WORK/colours" <<'PY' || exit 1
import colorsys, sys
from PIL import Image
for i in range(12):
    r, g, b = (int(c * 255) for c in colorsys.hsv_to_rgb(i / 12, 1, 1))
    im = Image.new("RGB", (4000, 3000), (r, g, b))
    noise = Image.effect_noise((4000, 3000), 6).convert("RGB")
    im = Image.blend(im, noise, 0.02)
    im.save("%s/%02d.jpg" % (sys.argv[1], i + 1), quality=90)
    print("%d,%d,%d" % tuple(im.getpixel((2000, 1500))))
PY
mapfile -t COLS < "$WORK/colours"
navcols=()
for c in "${COLS[@]:1}"; do navcols+=(-c "$c"); done

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [[ -s "$WORK/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$WORK/display")"

# One run: a fresh copy of the folder, the viewer on its first picture, 11 keys.
one_run() { # KEY
  rm -rf "$WORK/pics" "$WORK/data"
  cp -r "$WORK/src" "$WORK/pics"
  "$WORK/bin/zorvin" "$WORK/pics/01.jpg" >>"$WORK/viewer.log" 2>&1 &
  VPID=$!
  if "$WORK/ttfp" wait -n 5000 -T 20000 -c "${COLS[0]}" >/dev/null; then
    "$WORK/ttfp" nav -n 5000 -T 20000 --pid "$VPID" --key "$1" --dwell "$DWELL_MS" "${navcols[@]}" \
      | sed -n 's/^step=.* ms=\([0-9]*\).*/\1/p'
  fi
  kill "$VPID" 2>/dev/null
  wait "$VPID" 2>/dev/null
  VPID=""
}

: > "$WORK/Down.ms"
: > "$WORK/Delete.ms"
for r in $(seq 0 "$RUNS"); do  # run 0 warms the caches and is not counted
  for key in Down Delete; do
    out=$(one_run "$key")
    [[ $r -gt 0 ]] && printf '%s\n' "$out" >> "$WORK/$key.ms"
  done
  left=$(ls "$WORK/pics" 2>/dev/null | wc -l)
  echo "run $r done" >&2
done
[[ $left -eq 1 ]] || echo "warning: $left pictures left after the last Delete run" >&2

median() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}'; }
p90() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int(NR*0.9+0.5)]; else print "none"}'; }
d=$(median "$WORK/Down.ms")
x=$(median "$WORK/Delete.ms")
echo "key     steps  median  p90   (ms, key to the neighbour on screen, dwell ${DWELL_MS} ms)"
printf 'Down    %5d  %6s  %4s\n' "$(wc -l < "$WORK/Down.ms")" "$d" "$(p90 "$WORK/Down.ms")"
printf 'Delete  %5d  %6s  %4s\n' "$(wc -l < "$WORK/Delete.ms")" "$x" "$(p90 "$WORK/Delete.ms")"
echo "Delete - Down: $((x - d)) ms (goal: at most 20)"
