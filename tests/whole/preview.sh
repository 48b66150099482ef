#!/usr/bin/env bash
# Whole-program test of the preview of a picture that decodes slowly: a
# 4000 x 3000 green HEIC whose thumbnail item is magenta. Stepped to, the
# screen shows the magenta preview first, in the very rectangle where the
# green picture then appears; a HEIC without thumbnail item shows its
# picture as always. That the caption waits for the picture is checked by
# the view's tests (tests/display/preview_test.cpp).
#
# ZORVIN_TEST_PREVIEW_HOLD_MS makes the loader wait that long between
# posting a preview and decoding the picture, so that the preview can be
# grabbed on a machine of any speed; unset, the viewer never waits.
# MAKE_HEIC_THUMBNAIL: the fixture maker (tests/plugins/make_heic_thumbnail).
# Usage: preview.sh <path of the built zorvin binary>
BINARY=${1:?usage: preview.sh <zorvin binary>}
NAME=preview
. "$(dirname "$0")/lib.sh"
MAKER=${MAKE_HEIC_THUMBNAIL:-$(dirname "$BINARY")/tests/make_heic_thumbnail}
[[ -x "$MAKER" ]] || fail "no fixture maker at $MAKER"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
cp "$(dirname "$BINARY")"/*.spi "$(dirname "$BINARY")"/*-codec.so "$WORK/bin/" || fail "no plug-ins beside $BINARY"
# No prefetch: the HEIC is decoded when it is stepped to, not before.
printf '[Option]\nBuffer=0\n' > "$INI"

/usr/bin/python3 - "$WORK" <<'PY' || fail "cannot make the source images"
import sys
from PIL import Image
work = sys.argv[1]
Image.new("RGB", (200, 150), (200, 30, 30)).save(work + "/pictures/a.png")
Image.new("RGB", (4000, 3000), (30, 200, 30)).save(work + "/green.png")
Image.new("RGB", (1200, 900), (240, 0, 240)).save(work + "/magenta.png")
PY
"$MAKER" "$WORK/green.png" "$WORK/magenta.png" "$WORK/pictures/b.heic" || fail "cannot make b.heic"
heif-enc -q 90 "$WORK/green.png" -o "$WORK/pictures/c.heic" >/dev/null || fail "heif-enc"

# The rectangle "x y w h" of the pixels of window $1 within 40 of the colour
# R G B ($2 $3 $4); empty when there are none.
extent() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" -depth 8 "$WORK/grab.png" 2>/dev/null
  /usr/bin/python3 - "$WORK/grab.png" "$2" "$3" "$4" <<'PY'
import sys
from PIL import Image, ImageChops
bands = Image.open(sys.argv[1]).convert("RGB").split()
near = [b.point(lambda p, v=int(v): 255 if abs(p - v) < 40 else 0) for b, v in zip(bands, sys.argv[2:5])]
box = ImageChops.multiply(ImageChops.multiply(near[0], near[1]), near[2]).getbbox()
if box:
    print(box[0], box[1], box[2] - box[0], box[3] - box[1])
PY
}

# wait_near for longer: the picture comes only after the held decode.
wait_picture() {
  for _ in $(seq 12); do
    wait_near "$@" && return 0
  done
  return 1
}

start_x
P=$(regex_quote "$PICS")
title() {
  printf '%s' "${P}$1  \\[$2/3\\] .*"
}

export ZORVIN_TEST_PREVIEW_HOLD_MS=15000
start "$PICS"
WID=$(wait_title "$(title 'a\.png' 1)")
[[ -n "$WID" ]] || fail "no window titled with a.png [1/3]: $(cat "$WORK/viewer.log")"
wait_near "$WID" 200 30 30 9 || fail "a.png is not on screen: $(centre_colour "$WID")"
xdotool windowfocus --sync "$WID" 2>/dev/null

xdotool key Down
# The preview's place is measured on the very grab that finds it.
PREVIEW=
for _ in $(seq 100); do
  PREVIEW=$(extent "$WID" 240 0 240)
  [[ -n "$PREVIEW" ]] && break
  sleep 0.1
done
[[ -n "$PREVIEW" ]] || fail "no magenta preview of b.heic: $(centre_colour "$WID")"
wait_picture "$WID" 30 200 30 40 || fail "b.heic's picture did not replace its preview: $(centre_colour "$WID")"
[[ -n "$(wait_title "$(title 'b\.heic' 2)")" ]] || fail "the title does not name b.heic with its picture"
PICTURE=$(extent "$WID" 30 200 30)
[[ "$PREVIEW" == "$PICTURE" ]] \
  || fail "the preview ($PREVIEW) and the picture ($PICTURE) are not in the same place"
[[ -z "$(extent "$WID" 240 0 240)" ]] || fail "some of the preview stayed beside the picture"

xdotool key Down
[[ -n "$(wait_title "$(title 'c\.heic' 3)")" ]] || fail "Down did not show c.heic"
wait_picture "$WID" 30 200 30 40 || fail "c.heic (no thumbnail) is not on screen: $(centre_colour "$WID")"
[[ "$(extent "$WID" 30 200 30)" == "$PICTURE" ]] || fail "c.heic is not where b.heic was"
stop

echo "PASS: a HEIC's thumbnail shows first where its picture then shows; a HEIC without thumbnail shows as always"
