#!/usr/bin/env bash
# Whole-program test of the number-aware name order under Xvfb: a folder of
# img1, img2, img9 and img10 stepped through with Down shows them in that
# order with Option/NaturalOrder=1, and in the classic order (img1, img10,
# img2, img9) with the key absent.
# Usage: naturalorder.sh <path of the built zorvin binary>
BINARY=${1:?usage: naturalorder.sh <zorvin binary>}
NAME=naturalorder
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
for n in (1, 2, 9, 10):
    Image.new("RGB", (120, 90), (20 * n, 100, 200 - 10 * n)).save(f"{sys.argv[1]}img{n}.bmp")
PY

start_x
P=$(regex_quote "$PICS")

# Opens the folder and steps with Down, expecting the names given in order.
step_through() {
  local expected=("$@") count=$# i
  start "$PICS"
  WID=$(wait_title "${P}${expected[0]}\\.bmp  \\[1/$count\\] 100% - Zorvin Lite")
  [[ -n "$WID" ]] || fail "the folder did not open on ${expected[0]}: $(cat "$WORK/viewer.log")"
  xdotool windowfocus --sync "$WID" 2>/dev/null
  for ((i = 1; i < count; i++)); do
    xdotool key Down
    [[ -n "$(wait_title "${P}${expected[i]}\\.bmp  \\[$((i + 1))/$count\\] 100% - Zorvin Lite")" ]] \
      || fail "step $i did not show ${expected[i]}: $(xdotool getwindowname "$WID")"
  done
  stop
}

: > "$INI"
step_through img1 img10 img2 img9

printf '[Option]\nNaturalOrder=1\n' > "$INI"
step_through img1 img2 img9 img10
grep -qx 'NaturalOrder=1' "$INI" || fail "NaturalOrder=1 was not kept: $(cat "$INI")"

echo "PASS: numbers by value with NaturalOrder=1, the classic order without it"
