#!/usr/bin/env bash
# Whole-program test of a multi-page TIFF under Xvfb, driven with xdotool:
# it opens on its first page, Ctrl+Page Down and Ctrl+Page Up turn its pages
# (no further than the last), a rotation turns the page shown, and stepping
# to the next file and back shows the first page again.
# Usage: pages.sh <path of the built zorvin binary>
BINARY=${1:?usage: pages.sh <zorvin binary>}
NAME=pages
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
cp "$(dirname "$BINARY")"/*.spi "$(dirname "$BINARY")"/*-codec.so "$WORK/bin/" || fail "no plug-ins beside $BINARY"
printf '[KeySettings]\nRotateRight=R\n' > "$INI"

# Three pages of different colours and sizes; the second green on its left
# half and yellow on its right, so that its rotation shows. b.bmp follows.
/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the pictures"
import sys
from PIL import Image
first = Image.new("RGB", (300, 200), (200, 30, 30))
second = Image.new("RGB", (400, 300), (200, 200, 30))
second.paste((30, 200, 30), (0, 0, 200, 300))
third = Image.new("RGB", (240, 160), (30, 30, 200))
first.save(sys.argv[1] + "a.tif", format="TIFF", save_all=True, append_images=[second, third])
Image.new("RGB", (200, 150), (128, 128, 128)).save(sys.argv[1] + "b.bmp")
PY

# The screen pixel $2, $3 pixels off the centre of window $1, as "R,G,B".
colour_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "1x1+$((X + WIDTH / 2 + $2))+$((Y + HEIGHT / 2 + $3))" -depth 8 txt:- 2>/dev/null \
    | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

# Waits until the pixel $2, $3 off the centre of window $1 shows about R G B ($4 $5 $6).
wait_at() {
  for _ in $(seq 50); do
    near "$(colour_at "$1" "$2" "$3")" "$4" "$5" "$6" 9 && return 0
    sleep 0.1
  done
  return 1
}

# The second page as stored: green left of the centre, yellow right of it.
second_page() {
  wait_at "$WID" -60 0 30 200 30 && wait_at "$WID" 60 0 200 200 30
}

key() {
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key "$1"
}

start_x
start "$PICS"
WID=$(wait_title ".*a\\.tif.*")
[[ -n "$WID" ]] || fail "no window titled with a.tif: $(cat "$WORK/viewer.log")"
wait_near "$WID" 200 30 30 9 || fail "the first page is not on screen: $(centre_colour "$WID")"

key ctrl+Next
second_page || fail "Ctrl+Page Down did not show the second page: $(colour_at "$WID" -60 0) $(colour_at "$WID" 60 0)"
key ctrl+Next
wait_near "$WID" 30 30 200 9 || fail "Ctrl+Page Down did not show the third page: $(centre_colour "$WID")"
# At the last page the key does nothing; the picture must still be there a moment later.
key ctrl+Next
sleep 1
near "$(centre_colour "$WID")" 30 30 200 9 || fail "Ctrl+Page Down left the last page: $(centre_colour "$WID")"
key ctrl+Prior
second_page || fail "Ctrl+Page Up did not go back to the second page: $(colour_at "$WID" -60 0)"

# Turned a quarter clockwise, the green half is above the yellow one.
key r
wait_at "$WID" 0 -60 30 200 30 && wait_at "$WID" 0 60 200 200 30 \
  || fail "the rotation did not turn the page shown: $(colour_at "$WID" 0 -60) $(colour_at "$WID" 0 60)"

key Down
wait_near "$WID" 128 128 128 9 || fail "Down did not show b.bmp: $(centre_colour "$WID")"
key Up
wait_near "$WID" 200 30 30 9 || fail "back on a.tif, the first page is not on screen: $(centre_colour "$WID")"
stop
echo "pages: ok"
