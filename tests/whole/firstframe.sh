#!/usr/bin/env bash
# Whole-program test of the first frame: from the second start on, the start
# file's picture is drawn before the menus and toolbars are built, in a dock
# of the height the first start measured, so the picture must never move
# when the bars arrive. The screen is grabbed as fast as it can be from the
# moment the viewer starts; every grab that shows the picture must show it
# in the same place. Then the caption and a key must work as usual.
# Usage: firstframe.sh <path of the built zorvin binary>
BINARY=${1:?usage: firstframe.sh <zorvin binary>}
NAME=firstframe
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
pics = sys.argv[1]
Image.new("RGB", (400, 300), (200, 30, 30)).save(pics + "a.jpg", quality=95)
Image.new("RGB", (400, 300), (30, 200, 30)).save(pics + "b.jpg", quality=95)
PY

start_x
P=$(regex_quote "$PICS")
CACHE="$WORK/bin/DockHeight.cache"

# The first start builds the bars before its first frame and keeps the
# dock's height for the next.
start "${PICS}a.jpg"
[[ -n "$(wait_title "${P}a\\.jpg  \\[1/2\\] .*% - Zorvin Lite")" ]] || fail "first start: no caption"
stop
[[ -s "$CACHE" ]] || fail "the first start kept no dock height"
HEIGHT=$(sed -n 2p "$CACHE")
(( HEIGHT > 0 )) || fail "the kept dock height is $HEIGHT"

# grab_places SECONDS: the picture's bounding box in each grab of the screen
# that shows it, one line each, while the viewer starts.
grab_places() {
  /usr/bin/python3 - "$DISPLAY" "$1" <<'PY'
import sys, time
from PIL import ImageChops, ImageGrab
display, seconds = sys.argv[1], float(sys.argv[2])
end = time.time() + seconds
while time.time() < end:
    shot = ImageGrab.grab(xdisplay=display).convert("RGB")
    # The picture's own colour, within JPEG's rounding.
    mask = shot.point(lambda v: 255 if v > 185 else 0).split()[0]
    low = shot.point(lambda v: 255 if v < 45 else 0).split()
    both = ImageChops.multiply(ImageChops.multiply(mask, low[1]), low[2])
    box = both.getbbox()
    if box:
        print("%d %d %d %d" % box, flush=True)
PY
}

for run in 1 2 3; do
  grab_places 2.5 >"$WORK/places" &
  GRABBER=$!
  sleep 0.2  # the grabber is running before the viewer starts
  start "${PICS}a.jpg"
  wid=$(wait_title "${P}a\\.jpg  \\[1/2\\] .*% - Zorvin Lite")
  [[ -n "$wid" ]] || fail "start $run: no caption: $(tail -n 5 "$WORK/viewer.log")"
  wait "$GRABBER"
  [[ $(wc -l <"$WORK/places") -ge 2 ]] || fail "start $run: the picture was grabbed $(wc -l <"$WORK/places") times"
  [[ $(sort -u "$WORK/places" | wc -l) -eq 1 ]] \
    || fail "start $run: the picture moved: $(sort "$WORK/places" | uniq -c | tr '\n' ';')"
  [[ $(sed -n 2p "$CACHE") -eq $HEIGHT ]] || fail "start $run: the dock height changed"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Down
  [[ -n "$(wait_title "${P}b\\.jpg  \\[2/2\\] .*% - Zorvin Lite")" ]] \
    || fail "start $run: Down did not show b.jpg: $(xdotool getwindowname "$wid")"
  wait_near "$wid" 30 200 30 || fail "start $run: b.jpg is not painted"
  stop
done

# A kept height under another signature is not used: the bars are built
# first again, and the height is measured anew.
printf 'another signature\n7\n' >"$CACHE"
start "${PICS}a.jpg"
wid=$(wait_title "${P}a\\.jpg  \\[1/2\\] .*% - Zorvin Lite")
[[ -n "$wid" ]] || fail "stale cache: no caption"
wait_near "$wid" 200 30 30 || fail "stale cache: a.jpg is not painted"
stop
[[ $(sed -n 2p "$CACHE") -eq $HEIGHT ]] || fail "stale cache: the height was not measured anew: $(cat "$CACHE")"
# A start file in a plug-in format is decoded by the thread that loads the
# plug-ins, while the window is built: it shows, and the list works.
cp "$(dirname "$BINARY")"/*.spi "$(dirname "$BINARY")"/*-codec.so "$WORK/bin/" || fail "no plug-ins beside $BINARY"
mkdir -p "$WORK/png"
/usr/bin/python3 - "$WORK/png/" <<'PY' || fail "cannot make the PNG images"
import sys
from PIL import Image
Image.new("RGB", (400, 300), (30, 30, 200)).save(sys.argv[1] + "c.png")
Image.new("RGB", (400, 300), (200, 200, 30)).save(sys.argv[1] + "d.png")
PY
Q=$(regex_quote "$WORK/png/")
start "$WORK/png/c.png"
wid=$(wait_title "${Q}c\\.png  \\[1/2\\] .*% - Zorvin Lite")
[[ -n "$wid" ]] || fail "PNG start: no caption: $(tail -n 5 "$WORK/viewer.log")"
wait_near "$wid" 30 30 200 2 || fail "PNG start: c.png is not painted"
xdotool windowfocus --sync "$wid" 2>/dev/null
xdotool key Down
[[ -n "$(wait_title "${Q}d\\.png  \\[2/2\\] .*% - Zorvin Lite")" ]] || fail "PNG start: Down did not show d.png"
wait_near "$wid" 200 200 30 2 || fail "PNG start: d.png is not painted"
stop
echo "PASS: the first frame's picture stays where it is drawn; caption and keys follow; a PNG start shows"
