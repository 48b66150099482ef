#!/usr/bin/env bash
# Whole-program test of a large JPEG at actual size: a 6000 x 4000 grey-scale
# checkerboard of one-pixel checks is decoded at a quarter for a 1024 x 768
# screen, so its actual size shows a grey blur as it always has; with
# FullResolution=1 the viewer decodes it whole and the screen shows black and
# white pixels.
# Usage: fullresolution.sh <path of the built zorvin binary>
BINARY=${1:?usage: fullresolution.sh <zorvin binary>}
NAME=fullresolution
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
/usr/bin/python3 - "$WORK/pictures/check.jpg" <<'PY' || fail "cannot make the checkerboard"
import sys
from PIL import Image
even, odd = bytes([0, 255]) * 3000, bytes([255, 0]) * 3000
Image.frombytes("L", (6000, 4000), (even + odd) * 2000).save(sys.argv[1], quality=100)
PY

# The pixels of a 40 x 40 square in the centre of window $1, counted as
# "black white grey".
centre_tones() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "40x40+$((X + WIDTH / 2 - 20))+$((Y + HEIGHT / 2 - 20))" -depth 8 \
    "$WORK/centre.png" 2>/dev/null
  /usr/bin/python3 - "$WORK/centre.png" <<'PY'
import sys
from PIL import Image
tones = [0, 0, 0]
for v in Image.open(sys.argv[1]).convert("L").getdata():
    tones[0 if v < 40 else 1 if v > 215 else 2] += 1
print(*tones)
PY
}

# Waits until the centre of window $1 shows the checks ($2 = checks) or
# the grey blur ($2 = grey); the tones last seen in TONES.
wait_tones() {
  local black white grey
  for _ in $(seq 100); do
    TONES=$(centre_tones "$1")
    read -r black white grey <<<"$TONES"
    if [[ "$2" == checks ]]; then
      (( grey == 0 && black > 400 && white > 400 )) && return 0
    else
      (( grey == 1600 )) && return 0
    fi
    sleep 0.1
  done
  return 1
}

# Opens the checkerboard with FullResolution=$1 and asks for actual size.
show_actual_size() {
  printf '[Option]\nFullResolution=%d\n[KeySettings]\nShowActSize=A\n' "$1" > "$INI"
  start "$WORK/pictures/check.jpg"
  WID=$(wait_title ".*check\\.jpg.*")
  [[ -n "$WID" ]] || fail "no window: $(tail -n 5 "$WORK/viewer.log")"
  wait_tones "$WID" grey || fail "the fitted picture is not grey: $TONES"
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key a
  [[ -n "$(wait_title ".*check\\.jpg.* 100% .*")" ]] || fail "A did not show the actual size"
}

start_x
show_actual_size 0
wait_tones "$WID" grey || fail "without the setting actual size is not the grey blur: $TONES"
stop

show_actual_size 1
wait_tones "$WID" checks || fail "with FullResolution=1 actual size does not show the checks: $TONES"
stop
grep -qx 'FullResolution=1' "$INI" || fail "FullResolution=1 was not kept in Zorvin.ini"

echo "PASS: a large JPEG at actual size shows its one-pixel checks with FullResolution=1, the grey blur without"
