#!/usr/bin/env bash
# Whole-program test of a picture that cannot be shown: a damaged JPEG and a
# start file that is not there each put a short message (the file's name and
# the reason) into the view, in Japanese by default and in English with the
# English file, instead of a blank area. A truncated JPEG and BMP show the
# rows they hold with the message over them; a GIF of no frame shows the
# message. The message is drawn (pixels in the
# inverse of the background colour) and readable through accessibility. With
# QT_LOGGING_RULES switching the decode category on, the failure is logged;
# without, nothing is.
# Usage: badfile.sh <path of the built zorvin binary>
BINARY=${1:?usage: badfile.sh <zorvin binary>}
NAME=badfile
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
# Background R 10, G 60, B 110 (0x00BBGGRR); the message is drawn in its
# inverse (245, 195, 145), a colour nothing else on the window has.
BACK=$(( (110 << 16) | (60 << 8) | 10 ))
printf '\xff\xd8\xff\xe0 this is no picture at all, only text after the start marker\n' > "$WORK/pictures/broken.jpg"
# Cut in the middle of their pixel data: the JPEG keeps its upper rows, the
# bottom-up BMP its lower ones. The GIF ends right after its colour table.
/usr/bin/python3 - "$WORK/pictures" <<'PY' || fail "cannot make the cut pictures"
import io, sys
from PIL import Image
folder = sys.argv[1]
def cut(name, colour, fmt, start):
    out = io.BytesIO()
    Image.new("RGB", (400, 300), colour).save(out, fmt)
    data = out.getvalue()
    begin = start(data)
    open(folder + "/" + name, "wb").write(data[:begin + (len(data) - begin) // 2])
cut("cut.jpg", (200, 30, 30), "JPEG", lambda d: d.index(b"\xff\xda"))
cut("cut.bmp", (30, 200, 30), "BMP", lambda d: int.from_bytes(d[10:14], "little"))
open(folder + "/noframe.gif", "wb").write(b"GIF89a\x0a\x00\x0a\x00\x80\x00\x00" + bytes(6) + b";")
PY

BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Pixels of the message's text in the lower half of window $1 (below the
# menu and toolbar): the inverse colour, or a blend of it over the
# background by the text's smoothing of at least half.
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

# Starts the viewer on $1 and checks that its window (titled $3) shows the
# message $2, and the colour R G B ($4) in its centre column when given.
expect_message() {
  start "$1"
  local wid count=0
  wid=$(wait_title "$3")
  [[ -n "$wid" ]] || fail "no window for $1: $(cat "$WORK/viewer.log")"
  for _ in $(seq 50); do
    count=$(message_pixels "$wid")
    (( count > 100 )) && break
    sleep 0.2
  done
  (( count > 100 )) || fail "$1: the view shows no message (only $count pixels of its colour)"
  local found=""
  for _ in $(seq 20); do
    /usr/bin/python3 "$(dirname "$0")/a11y_texts.py" >"$WORK/texts" 2>/dev/null
    if grep -qF "$2" "$WORK/texts"; then found=1; break; fi
    sleep 0.5
  done
  [[ -n "$found" ]] || fail "$1: no '$2' among the window's texts: $(grep -i 'broken\|gone\|cut\|frame' "$WORK/texts" | head -n 3)"
  if [[ -n "${4:-}" ]]; then
    # shellcheck disable=SC2086
    wait_band "$wid" $4 || fail "$1: the rows it holds are not shown"
  fi
  stop
}

start_x
printf '[Option]\nBackColor=%d\n' "$BACK" > "$INI"
expect_message "$WORK/pictures/broken.jpg" "broken.jpg は壊れているため表示できません" ".*broken\.jpg.*"
grep -q "zorvin\.decode" "$WORK/viewer.log" && fail "logged without a rule: $(grep zorvin "$WORK/viewer.log")"
expect_message "$WORK/pictures/gone.jpg" "gone.jpg を読み込めません" "Zorvin Lite"
expect_message "$WORK/pictures/cut.jpg" "cut.jpg は途中で切れています" ".*cut\.jpg.*" "200 30 30"
expect_message "$WORK/pictures/cut.bmp" "cut.bmp は途中で切れています" ".*cut\.bmp.*" "30 200 30"
expect_message "$WORK/pictures/noframe.gif" "noframe.gif は壊れているため表示できません" ".*noframe\.gif.*"

cp "$(dirname "$0")/../../lang/English.lng" "$WORK/bin/" || fail "no English.lng"
printf '[General]\nLanguage=1033\n[Option]\nBackColor=%d\n' "$BACK" > "$INI"
: > "$WORK/viewer.log"
export QT_LOGGING_RULES="zorvin.decode=true"
expect_message "$WORK/pictures/broken.jpg" "broken.jpg is damaged and cannot be shown." ".*broken\.jpg.*"
grep -qF "zorvin.decode: cannot show \"$WORK/pictures/broken.jpg\" : corrupt" "$WORK/viewer.log" \
  || fail "no log line with the rule on: $(cat "$WORK/viewer.log")"
unset QT_LOGGING_RULES
expect_message "$WORK/pictures/gone.jpg" "Cannot read gone.jpg." "Zorvin Lite"

echo "PASS: a damaged, cut or missing picture is told in the view (a cut one over the rows it holds), in Japanese and English, and logged on request"
