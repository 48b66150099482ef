#!/usr/bin/env bash
# Whole-program test of the information overlay under Xvfb: I lays a
# translucent box over the image area's bottom-left corner (the picture
# shows through it, darkened), whose lines are the file's name, size and
# dimensions and what its EXIF (written by Pillow after a JFIF segment)
# tells: date taken, camera, lens, exposure and position. The box follows
# the next picture, which has no EXIF, and I takes it away again.
# Usage: infooverlay.sh <path of the built zorvin binary>
BINARY=${1:?usage: infooverlay.sh <zorvin binary>}
NAME=infooverlay
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
# The background is the pictures' red, so the corner is red wherever the
# fitted picture ends.
printf '[Option]\nBackColor=%d\n' $(( (30 << 16) | (30 << 8) | 200 )) > "$INI"

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the pictures"
import sys
from PIL import Image, TiffImagePlugin
R = TiffImagePlugin.IFDRational
pics = sys.argv[1]
exif = Image.Exif()
exif[0x010F] = "Canon"
exif[0x0110] = "Canon EOS R5"
exif[0x8769] = {0x829A: R(1, 250), 0x829D: R(28, 10), 0x8827: 400, 0x9003: "2024:05:01 14:03:22",
                0x920A: R(50, 1), 0xA434: "RF24-105mm F4 L IS USM"}
exif[0x8825] = {1: "N", 2: (R(35, 1), R(40, 1), R(5232, 100)), 3: "E", 4: (R(139, 1), R(46, 1), R(156, 100))}
Image.new("RGB", (640, 480), (200, 30, 30)).save(pics + "a_photo.jpg", quality=95, exif=exif.tobytes())
Image.new("RGB", (640, 480), (200, 30, 30)).save(pics + "b_plain.jpg", quality=95)
PY

BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_x
start "${PICS}a_photo.jpg"
P=$(regex_quote "$PICS")
WID=$(wait_title "${P}a_photo\\.jpg  \\[1/2\\] [0-9]+% - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window for a_photo.jpg: $(cat "$WORK/viewer.log")"

# The screen pixel 14 pixels inside the window's bottom-left corner, which
# the box covers (it sits 10 pixels in), as "R,G,B".
corner_colour() {
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  import -window root -crop "1x1+$((X + 14))+$((Y + HEIGHT - 14))" -depth 8 txt:- 2>/dev/null \
    | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

# Waits until the corner shows about R G B ($1 $2 $3).
wait_corner() {
  for _ in $(seq 50); do
    near "$(corner_colour)" "$1" "$2" "$3" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until the window's texts hold every line given.
wait_texts() {
  local line missing
  for _ in $(seq 20); do
    /usr/bin/python3 "$(dirname "$0")/a11y_texts.py" >"$WORK/texts" 2>/dev/null
    missing=""
    for line in "$@"; do
      grep -qF -- "$line" "$WORK/texts" || { missing=$line; break; }
    done
    [[ -z "$missing" ]] && return 0
    sleep 0.5
  done
  echo "$missing"
  return 1
}

wait_corner 200 30 30 || fail "the corner is not the picture's red before I: $(corner_colour)"
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key i
# Black at alpha 150 over (200, 30, 30): 105/255 of it.
wait_corner 82 12 12 || fail "no translucent box over the corner after I: $(corner_colour)"

missing=$(wait_texts "a_photo.jpg" "640 × 480" "2024/05/01 14:03:22" "Canon EOS R5" "RF24-105mm F4 L IS USM" \
          "1/250 秒  f/2.8  ISO 400  50 mm" "北緯 35.68120°  東経 139.76710°") \
  || fail "the box lacks '$missing': $(grep -F 'a_photo' "$WORK/texts" | head -n 3)"

xdotool key Down
[[ -n "$(wait_title "${P}b_plain\\.jpg  \\[2/2\\] [0-9]+% - Zorvin Lite")" ]] || fail "Down did not go to b_plain.jpg"
missing=$(wait_texts "b_plain.jpg") || fail "the box did not follow the next picture"
grep -qF "Canon EOS R5" "$WORK/texts" && fail "the box kept the last picture's camera"
wait_corner 82 12 12 || fail "the box is gone on the next picture: $(corner_colour)"

xdotool key i
wait_corner 200 30 30 || fail "the box stays after a second I: $(corner_colour)"
echo "PASS: I shows the translucent box with the EXIF facts, it follows the next picture, I hides it"
