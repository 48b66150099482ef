#!/usr/bin/env bash
# Whole-program test of the overview window under Xvfb, driven with xdotool:
# with OverView/Active=1 it opens again at start with the first picture (a
# JPEG through the early first frame, a BMP through the loader), at
# its size and at X, Y from the corner BaseSpot names (each of the four), and
# Active=1 is written back when the program ends with it open; its rectangle
# follows the main view while the view is dragged by hand; its popup menu
# resizes it; the bound key closes it, and Active=0 is written at exit.
# Usage: overview.sh <path of the built zorvin binary>
BINARY=${1:?usage: overview.sh <zorvin binary>}
NAME=overview
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PIC="$WORK/pictures/big.bmp"
printf '[KeySettings]\nOverView=O\nShowActSize=A\n' > "$INI"
printf '[OverView]\nActive=1\nWidth=200\nHeight=170\nX=10\nY=20\nBaseSpot=0\n' >> "$INI"

# Larger than the window: at actual size it scrolls both ways.
/usr/bin/python3 - "$PIC" <<'PY' || fail "cannot make the image"
import sys
from PIL import Image
Image.new("RGB", (2000, 1500), (30, 30, 200)).save(sys.argv[1])
PY

start_x

overview() {
  timeout 20 xdotool search --sync --onlyvisible --name '^オーバービュー$' | head -n 1
}

# "X Y WIDTH HEIGHT" of window $1.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

wait_geometry() {
  for _ in $(seq 100); do
    [[ "$(geometry "$1")" == "$2" ]] && return 0
    sleep 0.1
  done
  fail "the overview stands at $(geometry "$1"), not $2"
}

# The top-left "x,y" of the rectangle inside window $1: its first white
# (highlight) pixel over the blue thumbnail.
rect_origin() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null \
    | awk -F'[,: ]+' '/\(255,255,255\)/ { print $1 "," $2; exit }'
}

TITLE="$(regex_quote "$PIC")  \\[1/1\\] [0-9]*% - Zorvin Lite"

# A JPEG start file is drawn from the head start's early frame, taken over
# without a new paint: the overview opens all the same, at the first start
# (bars built before the frame) and at the next (bars after it).
JPEG="$WORK/pictures/start.jpg"
/usr/bin/python3 - "$JPEG" <<'PY' || fail "cannot make the JPEG"
import sys
from PIL import Image
Image.new("RGB", (800, 600), (30, 30, 200)).save(sys.argv[1], quality=90)
PY
for run in first next; do
  start "$JPEG"
  [[ -n "$(wait_title "$(regex_quote "$JPEG")  \\[2/2\\] [0-9]*% - Zorvin Lite")" ]] \
    || fail "no main window on the JPEG ($run start): $(cat "$WORK/viewer.log")"
  [[ -n "$(overview)" ]] || fail "the overview did not open again at the $run start on a JPEG"
  stop
  grep -qx "Active=1" "$INI" || fail "Active=1 not written after the $run JPEG start"
done
rm "$JPEG"

# 200 x 170 box, 2000 x 1500 picture: a 200 x 150 window, X=10, Y=20 from
# the chosen corner of the 1024 x 768 screen.
for spot in 0 1 2 3; do
  sed -i "s/^BaseSpot=.*/BaseSpot=$spot/" "$INI"
  grep -qx "Active=1" "$INI" || fail "Active is not set before run $spot: $(cat "$INI")"
  start "$PIC"
  [[ -n "$(wait_title "$TITLE")" ]] || fail "no main window: $(cat "$WORK/viewer.log")"
  OV=$(overview)
  [[ -n "$OV" ]] || fail "the overview did not open again at start (BaseSpot=$spot)"
  case $spot in
    0) wait_geometry "$OV" "10 20 200 150" ;;
    1) wait_geometry "$OV" "10 598 200 150" ;;
    2) wait_geometry "$OV" "814 20 200 150" ;;
    3) wait_geometry "$OV" "814 598 200 150" ;;
  esac
  [[ $spot == 3 ]] && break
  stop
  grep -qx "Active=1" "$INI" || fail "Active=1 not written with the overview open at exit"
  grep -qx "X=10" "$INI" && grep -qx "Y=20" "$INI" || fail "the position was not stored from corner $spot"
done

# At actual size the rectangle is a part of the thumbnail; dragging the view
# by hand moves it while the button is still down.
WID=$(wait_title "$TITLE")
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key a
[[ -n "$(wait_title "$(regex_quote "$PIC")  \\[1/1\\] 100% - Zorvin Lite")" ]] || fail "A did not show actual size"
BEFORE=""
for _ in $(seq 50); do
  BEFORE=$(rect_origin "$OV")
  [[ "$BEFORE" == "1,1" ]] && break
  sleep 0.1
done
[[ "$BEFORE" == "1,1" ]] || fail "the rectangle is not at the thumbnail's top-left at actual size: '$BEFORE'"
eval "$(xdotool getwindowgeometry --shell "$WID")"
xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --sync $((X + WIDTH / 2 - step * 15)) $((Y + HEIGHT / 2 - step * 10))
  sleep 0.05
done
DURING=""
for _ in $(seq 50); do
  DURING=$(rect_origin "$OV")
  [[ -n "$DURING" && "$DURING" != "1,1" ]] && break
  sleep 0.1
done
xdotool mouseup 1
[[ -n "$DURING" && "$DURING" != "1,1" ]] || fail "the rectangle did not follow the dragged view: '$DURING'"
IFS=, read -r DX DY <<<"$DURING"
(( DX > 1 && DY > 1 )) || fail "the rectangle moved the wrong way: $DURING"

# Its popup menu: the first entry, preset "大", fits the picture into
# 369 x 296, and the box is stored.
read -r OX OY OW OH <<<"$(geometry "$OV")"
xdotool mousemove --sync $((OX + OW / 2)) $((OY + OH / 2))
SHOWN=$(xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l)
xdotool click 3
for _ in $(seq 100); do
  [[ "$(xdotool search --onlyvisible --name '.*' 2>/dev/null | wc -l)" -gt "$SHOWN" ]] && break
  sleep 0.1
done
xdotool key Down Return
for _ in $(seq 100); do
  [[ "$(geometry "$OV")" == *" 369 277" ]] && break
  sleep 0.1
done
[[ "$(geometry "$OV")" == *" 369 277" ]] || fail "the menu's preset did not resize the overview: $(geometry "$OV")"

# The bound key closes it; the exit then writes Active=0 and the box.
xdotool key o
for _ in $(seq 100); do
  [[ -z "$(xdotool search --onlyvisible --name '^オーバービュー$')" ]] && break
  sleep 0.1
done
[[ -z "$(xdotool search --onlyvisible --name '^オーバービュー$')" ]] || fail "the key did not close the overview"
stop
grep -qx "Active=0" "$INI" || fail "Active=0 not written after closing: $(cat "$INI")"
grep -qx "Width=369" "$INI" && grep -qx "Height=296" "$INI" || fail "the preset's box was not stored"

echo "PASS: reopened at start at each corner, following the dragged view, popup menu, closed with Active=0 saved"
