#!/usr/bin/env bash
# Whole-program test of an animation a plug-in reads, under Xvfb: an APNG of
# a red and a blue frame plays, its colours alternating on screen, opened as
# a folder and as the file.
# Usage: pluginanimation.sh <path of the built zorvin binary>
BINARY=${1:?usage: pluginanimation.sh <zorvin binary>}
NAME=pluginanimation
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"
cp "$(dirname "$BINARY")"/*.spi "$(dirname "$BINARY")"/*-codec.so "$WORK/bin/" || fail "no plug-ins beside $BINARY"

# 600 ms a frame: long enough to be seen between two screen reads.
/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the APNG"
import sys
from PIL import Image
frames = [Image.new("RGB", (200, 150), c) for c in ((200, 30, 30), (30, 30, 200))]
frames[0].save(sys.argv[1] + "anim.png", format="PNG", save_all=True, append_images=frames[1:],
               duration=600, loop=0)
PY

start_x
# Opened as a folder, and as the file itself (decoded ahead of the window).
for opened in "$PICS" "${PICS}anim.png"; do
  start "$opened"
  WID=$(wait_title ".*anim\\.png.*")
  [[ -n "$WID" ]] || fail "$opened: no window titled with anim.png: $(cat "$WORK/viewer.log")"
  for round in 1 2; do
    wait_near "$WID" 200 30 30 9 || fail "$opened, round $round: the red frame is not on screen: $(centre_colour "$WID")"
    wait_near "$WID" 30 30 200 9 || fail "$opened, round $round: the blue frame is not on screen: $(centre_colour "$WID")"
  done
  stop
done
echo "pluginanimation: ok"
