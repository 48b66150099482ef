#!/usr/bin/env bash
# Whole-program test of pictures and names users meet every day: panoramas
# far longer than a screen, a file name that is not UTF-8, and a file handed
# over by a second start a moment after it was written into the folder on
# screen, before the folder watch has seen it.
# Usage: pictures.sh <path of the built zorvin binary>
BINARY=${1:?usage: pictures.sh <zorvin binary>}
NAME=pictures
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"
# One viewer at a time: a second start hands its file over.
printf '[Option]\nMultiProcess=0\n' > "$WORK/bin/Zorvin.ini"

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the images"
import os, sys
from PIL import Image
pics = sys.argv[1]
Image.new("RGB", (20000, 1000), (200, 30, 30)).save(pics + "wide.jpg", quality=90)
Image.new("RGB", (1000, 20000), (30, 200, 30)).save(pics + "tall.jpg", quality=90)
with open(os.fsencode(pics) + b"caf\xe9.bmp", "wb") as f:
    Image.new("RGB", (200, 150), (30, 30, 200)).save(f, "BMP")
PY

start_x
P=$(regex_quote "$PICS")

# Panoramas are shown, fitted to the window.
for shot in "wide 200 30 30" "tall 30 200 30"; do
  read -r name r g b <<<"$shot"
  start "${PICS}$name.jpg"
  WID=$(wait_title "${P}$name\\.jpg  \\[[0-9]/3\\] [0-9]+% - Zorvin Lite")
  [[ -n "$WID" ]] || fail "no window named after $name.jpg: $(tail -n 5 "$WORK/viewer.log")"
  wait_band "$WID" "$r" "$g" "$b" || fail "$name.jpg is not on screen"
  stop
done

# A name with the Latin-1 byte 0xE9: opened by its bytes, shown with U+FFFD.
start "$(printf '%scaf\xe9.bmp' "$PICS")"
WID=$(timeout 20 xdotool search --sync --name "Zorvin Lite" | head -n 1)
[[ -n "$WID" ]] || fail "no window for the name that is not UTF-8"
wait_near "$WID" 30 30 200 || fail "the picture whose name is not UTF-8 is not shown: $(centre_colour "$WID")"
TITLE=$(xdotool getwindowname "$WID")
[[ "$TITLE" == "${PICS}caf"$'\xef\xbf\xbd'".bmp  "\[?/3\]" 100% - Zorvin Lite" ]] \
  || fail "the title does not show the name with a replacement character: $TITLE"

# A file written into the folder on screen and handed over at once.
xdotool windowfocus --sync "$WID" 2>/dev/null
/usr/bin/python3 -c "
from PIL import Image
Image.new('RGB', (200, 150), (220, 220, 30)).save('${PICS}new.bmp')"
"$WORK/bin/zorvin" "${PICS}new.bmp" >>"$WORK/viewer.log" 2>&1 \
  || fail "the second start failed"
[[ -n "$(wait_title "${P}new\\.bmp  \\[4/4\\] 100% - Zorvin Lite")" ]] \
  || fail "the handed-over file is not shown: $(xdotool getwindowname "$WID")"
wait_near "$WID" 220 220 30 || fail "the handed-over picture is not on screen: $(centre_colour "$WID")"
stop

echo "PASS: panoramas, a name that is not UTF-8, a file handed over just after it was written"
