#!/usr/bin/env bash
# Whole-program test of a screen of twice the density (QT_SCALE_FACTOR=2
# on Xvfb): a checkerboard of single pixels at actual size reaches the
# screen as single pixels, not as 2 x 2 blocks or grey; a picture dragged
# by hand at actual size follows the mouse exactly, screen pixel for screen
# pixel; the thumbnail grid (G) asks for large thumbnails and shows the
# checkerboard's one to one too.
# Usage: highdensity.sh <path of the built zorvin binary>
BINARY=${1:?usage: highdensity.sh <zorvin binary>}
NAME=highdensity
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"
export QT_SCALE_FACTOR=2

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
pics = sys.argv[1]
board = Image.new("L", (256, 256))
board.putdata([255 * ((x + y) % 2) for y in range(256) for x in range(256)])
board.convert("RGB").save(pics + "board.bmp")
# Each column says where it is: red the column's low byte, green 32 times
# its high byte.
wide = Image.new("RGB", (2000, 1200))
wide.putdata([(x & 255, (x >> 8) * 32, 90) for y in range(1200) for x in range(2000)])
wide.save(pics + "columns.bmp")
PY
mkdir "$WORK/wide" && mv "${PICS}columns.bmp" "$WORK/wide/"
printf '[Option]\nDragSpeed=1\n[KeySettings]\nShowActSize=A\n' > "$WORK/bin/Zorvin.ini"

start_x 2048x1536x24
P=$(regex_quote "$PICS")

# grab WID W H: a W x H piece of the screen around window WID's centre as
# lines of grey values, one line per row.
grab() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${2}x${3}+$((X + WIDTH / 2 - $2 / 2))+$((Y + HEIGHT / 2 - $3 / 2))" \
    -colorspace gray -depth 8 gray:- 2>/dev/null \
    | /usr/bin/python3 -c "
import sys
data = sys.stdin.buffer.read()
w = $2
for y in range(len(data) // w):
    print(' '.join(str(v) for v in data[y * w:(y + 1) * w]))"
}

start "${PICS}board.bmp"
WID=$(wait_title "${P}board\\.bmp  \\[1/1\\] 100% - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window at actual size: $(tail -n 5 "$WORK/viewer.log")"
# Every pixel black or white, each unlike its right and lower neighbour.
for _ in $(seq 50); do
  grab "$WID" 40 40 > "$WORK/board.txt"
  /usr/bin/python3 - "$WORK/board.txt" <<'PY' && break
import sys
rows = [list(map(int, line.split())) for line in open(sys.argv[1])]
ok = len(rows) == 40 and all(len(r) == 40 for r in rows)
ok = ok and all(v in (0, 255) for r in rows for v in r)
ok = ok and all(r[x] != r[x + 1] for r in rows for x in range(39))
ok = ok and all(rows[y][x] != rows[y + 1][x] for y in range(39) for x in range(40))
sys.exit(0 if ok else 1)
PY
  sleep 0.1
done
/usr/bin/python3 - "$WORK/board.txt" <<'PY' || fail "the checkerboard is not one picture pixel per screen pixel: $(head -n 4 "$WORK/board.txt" | cut -c1-80)"
import sys
rows = [list(map(int, line.split())) for line in open(sys.argv[1])]
sys.exit(0 if len(rows) == 40 and all(r[x] != r[x + 1] and v in (0, 255)
                                     for r in rows for x, v in enumerate(r[:-1])) else 1)
PY
stop

# column_at_centre WID: the picture column shown at the window's centre.
column_at_centre() {
  local r g b
  IFS=, read -r r g b <<<"$(centre_colour "$1")"
  [[ -n "$r" && "$b" == 90 ]] && echo $((r + g / 32 * 256))
}
start "$WORK/wide/columns.bmp"
WID=$(wait_title "$(regex_quote "$WORK/wide/")columns\.bmp  \[1/1\] [0-9]+% - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window on the wide picture: $(tail -n 5 "$WORK/viewer.log")"
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key a
[[ -n "$(wait_title "$(regex_quote "$WORK/wide/")columns\.bmp  \[1/1\] 100% - Zorvin Lite")" ]] \
  || fail "A did not show actual size"
BEFORE=""
for _ in $(seq 50); do
  BEFORE=$(column_at_centre "$WID") && [[ -n "$BEFORE" ]] && break
  sleep 0.1
done
[[ -n "$BEFORE" ]] || fail "the wide picture is not on screen: $(centre_colour "$WID")"
# 80 screen pixels to the left in steps of 8: the picture follows by 80.
eval "$(xdotool getwindowgeometry --shell "$WID")"
CX=$(( (X + WIDTH / 2) / 2 * 2 + 40 ))
CY=$(( (Y + HEIGHT / 2) / 2 * 2 ))
xdotool mousemove --sync "$CX" "$CY"
xdotool mousedown 1
for step in $(seq 10); do
  xdotool mousemove --sync $((CX - step * 8)) "$CY"
  sleep 0.05
done
xdotool mouseup 1
AFTER=""
for _ in $(seq 50); do
  AFTER=$(column_at_centre "$WID")
  [[ -n "$AFTER" && "$AFTER" != "$BEFORE" ]] && break
  sleep 0.1
done
[[ "$AFTER" == "$((BEFORE + 80))" ]] \
  || fail "a drag of 80 screen pixels moved the picture from column $BEFORE to ${AFTER:-?}"
stop

# The grid: the board's large thumbnail (its own 256 pixels) lands in the
# shared cache and shows as single pixels somewhere in the window.
export XDG_CACHE_HOME="$WORK/cache"
start "${PICS}board.bmp"
WID=$(wait_title "${P}board\\.bmp.*")
[[ -n "$WID" ]] || fail "grid: no window on the board"
xdotool key --window "$WID" g
crisp_block() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$WORK/grid.png" 2>/dev/null
  /usr/bin/python3 - "$WORK/grid.png" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("L")
w, h = shot.size
px = shot.load()
def crisp(x0, y0, n=24):
    for y in range(y0, y0 + n):
        for x in range(x0, x0 + n):
            v = px[x, y]
            if v not in (0, 255) or v == px[x + 1, y] or v == px[x, y + 1]:
                return False
    return True
sys.exit(0 if any(crisp(x, y) for y in range(0, h - 30, 6) for x in range(0, w - 30, 6)) else 1)
PY
}
for _ in $(seq 50); do
  crisp_block "$WID" && break
  sleep 0.2
done
crisp_block "$WID" || fail "the grid does not show the board's thumbnail one pixel per screen pixel"
stop
/usr/bin/python3 - "$XDG_CACHE_HOME/thumbnails" "${PICS}board.bmp" <<'PY' || fail "no large thumbnail of the board in the shared cache"
import sys, hashlib, os, urllib.parse
from PIL import Image
root, path = sys.argv[1], sys.argv[2]
uri = "file://" + urllib.parse.quote(os.path.abspath(path), safe="/!$&'()*+,-.:=@_~")
thumb = Image.open(os.path.join(root, "large", hashlib.md5(uri.encode()).hexdigest() + ".png"))
assert thumb.size == (256, 256), thumb.size
PY

echo "PASS: at twice the density a one-pixel checkerboard at actual size stays one pixel per screen pixel; a drag follows the mouse; the thumbnail grid shows large thumbnails one to one"
