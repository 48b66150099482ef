#!/usr/bin/env bash
# Whole-program test of the prefetch budget: a folder of six 16000 x 16000
# PNGs (small files, about 1 GB each decoded) opened at the third. Once the
# picture shows and the prefetch has settled, the peak resident size must
# stay below the budget (an eighth of the memory, 512 MiB to 2 GiB) plus one
# picture (the one being decoded) plus a margin for the program itself; a
# window of five decoded pictures would take 5 GB.
# Usage: prefetchmemory.sh <path of the built zorvin binary>
BINARY=${1:?usage: prefetchmemory.sh <zorvin binary>}
NAME=prefetchmemory
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"
SIDE=16000
# The plug-ins live beside the executable.
cp "$(dirname "$BINARY")"/png.spi "$WORK/bin/" || fail "no PNG plug-in beside $BINARY"

/usr/bin/python3 - "$PICS" "$SIDE" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
pics, side = sys.argv[1], int(sys.argv[2])
Image.new("RGB", (side, side), (30, 90, 160)).save(pics + "a.png")
PY
for name in b c d e f; do
  cp "${PICS}a.png" "${PICS}$name.png" || fail "cannot copy the image"
done

start_x
P=$(regex_quote "$PICS")
start "${PICS}c.png"
WID=$(timeout 120 xdotool search --sync --name "^${P}c\\.png  \\[3/6\\] .*% - Zorvin Lite\$" | head -n 1)
[[ -n "$WID" ]] || fail "no window titled with c.png [3/6]: $(cat "$WORK/viewer.log")"
wait_near "$WID" 30 90 160 || fail "c.png is not on screen: $(centre_colour "$WID")"

# The prefetch has settled when the viewer has used no processor time for
# two seconds (a decode keeps a core busy throughout) and none of its
# threads is waiting for a core on a busy machine.
ticks() { sed 's/.*) //' "/proc/$VIEWER_PID/stat" | awk '{ print $12 + $13 }'; }
# (A thread's name may hold blanks: its state is the field after the ")".)
runnable() { cat /proc/"$VIEWER_PID"/task/*/stat 2>/dev/null | sed 's/.*) //' | awk '$1 == "R" { n++ } END { print n + 0 }'; }
previous=$(ticks)
quiet=0
for _ in $(seq 600); do
  sleep 0.5
  now=$(ticks)
  if (( now - previous <= 1 && $(runnable) == 0 )); then quiet=$((quiet + 1)); else quiet=0; fi
  previous=$now
  (( quiet >= 4 )) && break
done
(( quiet >= 4 )) || fail "the viewer did not settle"
kill -0 "$VIEWER_PID" 2>/dev/null || fail "the viewer ended: $(cat "$WORK/viewer.log")"

KIB=1024
memory=$(( $(awk '/^MemTotal:/ { print $2 }' /proc/meminfo) * KIB ))
budget=$(( memory / 8 ))
(( budget < 512 * KIB * KIB )) && budget=$(( 512 * KIB * KIB ))
(( budget > 2 * KIB * KIB * KIB )) && budget=$(( 2 * KIB * KIB * KIB ))
picture=$(( SIDE * SIDE * 4 ))
margin=$(( 400 * KIB * KIB ))
peak=$(( $(awk '/^VmHWM:/ { print $2 }' "/proc/$VIEWER_PID/status") * KIB ))
bound=$(( budget + picture + margin ))
echo "peak $(( peak / KIB / KIB )) MiB, bound $(( bound / KIB / KIB )) MiB (budget $(( budget / KIB / KIB )) MiB)"
(( peak < bound )) || fail "peak resident size $(( peak / KIB / KIB )) MiB is over $(( bound / KIB / KIB )) MiB"
stop
echo "prefetchmemory: ok"
