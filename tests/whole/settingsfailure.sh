#!/usr/bin/env bash
# Whole-program test of settings that cannot be written at exit: a folder
# takes Zorvin.ini's place while the viewer runs (refused also where the test
# runs as root). The File menu's Exit brings up the box that names the file,
# the program waits for it and then ends with a failure status; SIGTERM ends
# it without a box, also with a failure status.
# Usage: settingsfailure.sh <path of the built zorvin binary>
BINARY=${1:?usage: settingsfailure.sh <zorvin binary>}
NAME=settingsfailure
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
make_three_pictures
start_x
P=$(regex_quote "$PICS")

start_with_unwritable_settings() {
  rm -rf "$INI"
  start "${PICS}a.bmp"
  WID=$(wait_title "${P}a\\.bmp  \\[1/3\\] 100% - Zorvin Lite")
  [[ -n "$WID" ]] || fail "no window titled with a.bmp: $(cat "$WORK/viewer.log")"
  rm -f "$INI"
  mkdir "$INI"
}


start_with_unwritable_settings
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key alt+f
sleep 0.5
xdotool key x
BOX=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zorvin Lite$' | head -n 1)
[[ -n "$BOX" ]] || fail "no box for the settings that cannot be written"
grep -q "Zorvin.ini に書き込めません" "$WORK/viewer.log" && fail "the failure was only logged"
sleep 1
kill -0 "$VIEWER_PID" 2>/dev/null || fail "the program ended without waiting for the box"
xdotool windowfocus --sync "$BOX" 2>/dev/null
xdotool key Return
wait_end "Exit" 20
[[ $END_STATUS -ne 0 ]] || fail "Exit: the lost settings ended the program with status 0"
grep -q "Zorvin.ini に書き込めません" "$WORK/viewer.log" || fail "Exit: the failure is not on the error output"
[[ -d "$INI" ]] || fail "Exit: the folder in the settings file's place was replaced"

: > "$WORK/viewer.log"
start_with_unwritable_settings
kill -TERM "$VIEWER_PID"
wait_end "SIGTERM" 20
[[ $END_STATUS -ne 0 ]] || fail "SIGTERM: the lost settings ended the program with status 0"
grep -q "Zorvin.ini に書き込めません" "$WORK/viewer.log" || fail "SIGTERM: the failure is not on the error output"

echo "PASS: settings that cannot be written are told at exit"
