#!/usr/bin/env bash
# Whole-program test of the start with a file argument, repeated: the start
# file's decode runs on its own thread while the application object is being
# built, so a start that lets that thread touch Qt first comes up as a black
# window that takes no input, and an ICO whose entry is a PNG can crash it.
# Every start must show its picture and answer a key.
# Usage: startup.sh <path of the built zorvin binary> [starts per file]
BINARY=${1:?usage: startup.sh <zorvin binary> [starts per file]}
STARTS=${2:-100}
NAME=startup
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"

/usr/bin/python3 - "$PICS" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
pics = sys.argv[1]
Image.new("RGB", (320, 240), (200, 30, 30)).save(pics + "a.jpg", quality=95)
# Pillow writes every ICO entry as a PNG.
Image.new("RGBA", (64, 64), (30, 200, 30, 255)).save(pics + "b.ico", sizes=[(64, 64)])
Image.new("RGB", (320, 240), (30, 30, 200)).save(pics + "c.jpg", quality=95)
PY

start_x
P=$(regex_quote "$PICS")

# start_once FILE INDEX COLOUR NEXT-FILE NEXT-INDEX: the picture is painted
# and Down shows the next one.
start_once() {
  "$WORK/bin/zorvin" "$PICS$1" >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
  local wid
  wid=$(wait_title "${P}$(regex_quote "$1")  \\[$2/3\\] .*% - Zorvin Lite")
  [[ -n "$wid" ]] || fail "start $run on $1: no window named after it: $(tail -n 5 "$WORK/viewer.log")"
  wait_band "$wid" $3 || fail "start $run on $1: the picture is not painted"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Down
  [[ -n "$(wait_title "${P}$(regex_quote "$4")  \\[$5/3\\] .*% - Zorvin Lite")" ]] \
    || fail "start $run on $1: Down did not show $4: $(xdotool getwindowname "$wid")"
  kill "$VIEWER_PID" 2>/dev/null
  wait "$VIEWER_PID" 2>/dev/null
  local status=$?
  VIEWER_PID=""
  # SIGTERM ends the event loop normally: any other end is a crash.
  [[ $status -eq 0 ]] || fail "start $run on $1: the viewer ended with status $status"
}

for run in $(seq "$STARTS"); do
  start_once a.jpg 1 "200 30 30" b.ico 2
  start_once b.ico 2 "30 200 30" c.jpg 3
done
grep -q "not created in the main() thread" "$WORK/viewer.log" \
  && fail "Qt took another thread for the main thread: $(grep -m1 thread "$WORK/viewer.log")"
echo "PASS: $((STARTS * 2)) starts on a JPEG and an ICO with a PNG entry, each painted and answering a key"
