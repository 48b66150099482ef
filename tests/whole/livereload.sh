#!/usr/bin/env bash
# Whole-program test of a picture rewritten by another program while it is
# shown: red, then blue written over it in place (write and close), then red
# again written to a hidden temporary file and renamed over it, as editors
# save. Each time the screen turns to the new colour with the view still at
# actual size. A cut file written over it shows its rows and the reason, in
# the view and to accessibility.
# Usage: livereload.sh <path of the built zorvin binary>
BINARY=${1:?usage: livereload.sh <zorvin binary>}
NAME=livereload
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
# Background R 10, G 60, B 110 (0x00BBGGRR); the reason is drawn in its
# inverse (245, 195, 145), a colour nothing else on the window has.
BACK=$(( (110 << 16) | (60 << 8) | 10 ))
/usr/bin/python3 - "$WORK" <<'PY' || fail "cannot make the pictures"
import io, sys
from PIL import Image
work = sys.argv[1]
for name, colour in (("red", (200, 30, 30)), ("blue", (30, 30, 200))):
    Image.new("RGB", (2000, 1500), colour).save(work + "/" + name + ".jpg", quality=95)
data = open(work + "/blue.jpg", "rb").read()
begin = data.index(b"\xff\xda")
open(work + "/cut.jpg", "wb").write(data[:begin + (len(data) - begin) // 2])
PY
cp "$WORK/red.jpg" "$WORK/pictures/shown.jpg"

BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Pixels of the reason's text in the lower half of window $1: the inverse
# colour, or a blend of it over the background by at least half.
message_pixels() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x$((HEIGHT / 2))+${X}+$((Y + HEIGHT / 2))" -depth 8 "$WORK/shot.png" 2>/dev/null
  /usr/bin/python3 - "$WORK/shot.png" <<'PY'
import sys
from PIL import Image
count = 0
for r, g, b in Image.open(sys.argv[1]).convert("RGB").getdata():
    t = (r - 10) / 235
    if 0.5 <= t <= 1.05 and abs(g - (60 + 135 * t)) <= 12 and abs(b - (110 + 35 * t)) <= 12:
        count += 1
print(count)
PY
}

# The view still shows the actual size (the title's zoom).
still_actual_size() {
  [[ -n "$(wait_title ".*shown\\.jpg.* 100% .*")" ]] || fail "$1: the view left the actual size"
}

start_x
printf '[Option]\nBackColor=%d\n[KeySettings]\nShowActSize=A\n' "$BACK" > "$INI"
start "$WORK/pictures/shown.jpg"
WID=$(wait_title ".*shown\\.jpg.*")
[[ -n "$WID" ]] || fail "no window: $(tail -n 5 "$WORK/viewer.log")"
wait_near "$WID" 200 30 30 || fail "the red picture is not shown: $(centre_colour "$WID")"
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key a
still_actual_size "A"

# Written in place: the shell truncates, writes and closes.
cat "$WORK/blue.jpg" > "$WORK/pictures/shown.jpg"
wait_near "$WID" 30 30 200 || fail "written in place, the picture did not turn blue: $(centre_colour "$WID")"
still_actual_size "written in place"

# A new file renamed over it.
cp "$WORK/red.jpg" "$WORK/pictures/.shown.jpg.tmp"
mv "$WORK/pictures/.shown.jpg.tmp" "$WORK/pictures/shown.jpg"
wait_near "$WID" 200 30 30 || fail "renamed over, the picture did not turn red: $(centre_colour "$WID")"
still_actual_size "renamed over"

# Cut in the middle of its data: the reason over the rows it holds.
cat "$WORK/cut.jpg" > "$WORK/pictures/shown.jpg"
count=0
for _ in $(seq 50); do
  count=$(message_pixels "$WID")
  (( count > 100 )) && break
  sleep 0.2
done
(( count > 100 )) || fail "the cut file's reason is not shown (only $count pixels of its colour)"
found=""
for _ in $(seq 20); do
  /usr/bin/python3 "$(dirname "$0")/a11y_texts.py" >"$WORK/texts" 2>/dev/null
  if grep -qF "shown.jpg は途中で切れています" "$WORK/texts"; then found=1; break; fi
  sleep 0.5
done
[[ -n "$found" ]] || fail "the cut file's reason is not among the window's texts"
wait_near "$WID" 30 30 200 || fail "the cut file's rows are not shown: $(centre_colour "$WID")"
stop

echo "PASS: a shown picture rewritten in place or renamed over is shown anew at the same zoom; a cut one shows its reason"
