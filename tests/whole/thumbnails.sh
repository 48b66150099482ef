#!/usr/bin/env bash
# Whole-program test of the thumbnails under Xvfb: G opens the grid of the
# folder (every picture's colour on screen), the arrows move, Enter opens the
# selected picture, Escape returns without opening; T shows the strip along
# the bottom, kept in the settings for the next start; the thumbnails land
# in the desktop's shared cache under the names other programs look for.
# Usage: thumbnails.sh <path of the built zorvin binary>
BINARY=${1:?usage: thumbnails.sh <zorvin binary>}
NAME=thumbnails
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"
export XDG_CACHE_HOME="$WORK/cache"

# Twelve pictures of twelve colours, p01 .. p12.
/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the pictures"
import sys
from PIL import Image
colours = [(200, 40, 40), (40, 160, 40), (40, 40, 200), (200, 200, 40), (200, 40, 200), (40, 200, 200),
           (240, 140, 40), (140, 40, 240), (120, 80, 40), (250, 160, 200), (40, 100, 100), (150, 200, 120)]
for i, colour in enumerate(colours):
    Image.new("RGB", (400, 300), colour).save(sys.argv[1] + "p%02d.jpg" % (i + 1), quality=95)
PY

# How many of the twelve colours cover a 40 x 40 block somewhere in the
# window's rows from $2 to $3 (fractions of its height).
colours_in() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$WORK/shot.png" 2>/dev/null
  /usr/bin/python3 - "$WORK/shot.png" "$2" "$3" "$PICS" <<'PY'
import sys, glob
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
w, h = shot.size
top, bottom = int(h * float(sys.argv[2])), int(h * float(sys.argv[3]))
colours = [Image.open(p).convert("RGB").getpixel((5, 5)) for p in sorted(glob.glob(sys.argv[4] + "*.jpg"))]
pixels = shot.load()
found = set()
for y in range(top, bottom, 10):
    for x in range(0, w, 10):
        p = pixels[x, y]
        for i, c in enumerate(colours):
            if all(abs(p[k] - c[k]) < 10 for k in range(3)):
                found.add(i)
print(len(found))
PY
}

wait_colours() { # window, from, to, at least
  for _ in $(seq 50); do
    (( $(colours_in "$1" "$2" "$3") >= $4 )) && return 0
    sleep 0.2
  done
  return 1
}

# Waits until a 40 x 40 block of about the colour R G B shows in the
# window's rows from $2 to $3 (fractions of its height).
wait_colour_block() { # window, from, to, R, G, B
  for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$WORK/shot.png" 2>/dev/null
    /usr/bin/python3 - "$WORK/shot.png" "$2" "$3" "$4" "$5" "$6" <<'PY' && return 0
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
w, h = shot.size
top, bottom = int(h * float(sys.argv[2])), int(h * float(sys.argv[3]))
want = [int(v) for v in sys.argv[4:7]]
pixels = shot.load()
near = lambda x, y: all(abs(pixels[x, y][k] - want[k]) < 12 for k in range(3))
sys.exit(0 if any(near(x, y) and near(min(x + 30, w - 1), min(y + 30, h - 1))
                  for y in range(top, bottom, 10) for x in range(0, w, 10)) else 1)
PY
    sleep 0.2
  done
  return 1
}

wait_at_most() { # window, from, to, at most
  for _ in $(seq 50); do
    (( $(colours_in "$1" "$2" "$3") <= $4 )) && return 0
    sleep 0.2
  done
  return 1
}

start_x
start "${PICS}p01.jpg"
WID=$(wait_title ".*p01\\.jpg.*")
[[ -n "$WID" ]] || fail "no window titled with p01.jpg: $(cat "$WORK/viewer.log")"
(( $(colours_in "$WID" 0 1) <= 1 )) || fail "more than the current picture on screen before the grid"

xdotool key --window "$WID" g
wait_colours "$WID" 0 1 6 || fail "the grid does not show the folder's pictures: $(colours_in "$WID" 0 1)"
xdotool key --window "$WID" Right Right Right Return
wait_title ".*p04\\.jpg.*" >/dev/null || fail "Enter in the grid did not open p04"
wait_near "$WID" 200 200 40 || fail "p04 is not on screen after the grid"
wait_at_most "$WID" 0 1 1 || fail "the grid stayed on screen after Enter: $(colours_in "$WID" 0 1)"

xdotool key --window "$WID" g
wait_colours "$WID" 0 1 6 || fail "the grid did not open again"
xdotool key --window "$WID" Right Escape
sleep 0.5
xdotool search --name "^.*p04\\.jpg.*\$" >/dev/null || fail "Escape opened another picture"
wait_at_most "$WID" 0 1 1 || fail "Escape did not leave the grid"

xdotool key --window "$WID" t
wait_colours "$WID" 0.8 1 5 || fail "the strip does not show along the bottom"
# Another program rewrites p03 (p04 is current) in a new colour, with a
# later file time, as a save would.
/usr/bin/python3 - "${PICS}p03.jpg" <<'PY' || fail "cannot rewrite p03"
import os, sys, time
from PIL import Image
Image.new("RGB", (400, 300), (20, 220, 90)).save(sys.argv[1], quality=95)
later = time.time() + 10
os.utime(sys.argv[1], (later, later))
PY
wait_colour_block "$WID" 0.8 1 20 220 90 || fail "the strip still shows p03's old thumbnail after it was rewritten"
xdotool search --name "^.*p04\\.jpg.*\$" >/dev/null || fail "the rewrite changed the current picture"
stop
grep -q '^ThumbStrip=1' "$WORK/bin/Zorvin.ini" || fail "the strip's visibility was not kept: $(grep Thumb "$WORK/bin/Zorvin.ini")"

start "${PICS}p01.jpg"
WID=$(wait_title ".*p01\\.jpg.*")
[[ -n "$WID" ]] || fail "second start: no window"
wait_colours "$WID" 0.8 1 5 || fail "the strip is not shown at the next start"
stop

# The shared cache: one normal thumbnail per picture, named by the MD5 of
# its file URI and carrying it.
/usr/bin/python3 - "$XDG_CACHE_HOME/thumbnails/normal" "$PICS" <<'PY' || fail "the shared cache does not hold the thumbnails"
import sys, glob, hashlib, os, urllib.parse
from PIL import Image
folder, pics = sys.argv[1], sys.argv[2]
for path in sorted(glob.glob(pics + "*.jpg")):
    uri = "file://" + urllib.parse.quote(os.path.abspath(path), safe="/!$&'()*+,-.:=@_~")
    name = os.path.join(folder, hashlib.md5(uri.encode()).hexdigest() + ".png")
    thumb = Image.open(name)
    assert thumb.info["Thumb::URI"] == uri, (thumb.info, uri)
    assert int(thumb.info["Thumb::MTime"]) == int(os.stat(path).st_mtime)
    assert max(thumb.size) == 128, thumb.size
PY
echo "thumbnails: ok"
