#!/usr/bin/env bash
# Whole-program test of a broken window placement in Zorvin.ini under Xvfb:
# a huge stored size, a huge specified size and a title bar stored far off
# screen each give a window that lies on the screen and answers keys, and
# the placement written at exit is one that fits the screen.
# Usage: placement.sh <path of the built zorvin binary>
BINARY=${1:?usage: placement.sh <zorvin binary>}
NAME=placement
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
SCREEN_W=1024
SCREEN_H=768

make_three_pictures
start_x

P=$(regex_quote "$PICS")
title() {
  printf '%s' "${P}$1\\.bmp  \\[$2/3\\] 100% - Zorvin Lite"
}

# The value of key $1 in the [Window] section of the settings file.
window_value() {
  sed -n '/^\[Window\]/,/^\[/p' "$INI" | sed -n "s/^$1=//p" | head -n 1
}

# One start with the settings text $2 (case $1): the window answers Down,
# lies on the screen, and after a normal exit the saved rectangle does too.
check_case() {
  local what=$1
  printf '%b' "$2" > "$INI"
  # A window sized to the stored values would take gigabytes; the cap turns
  # that into a failure instead of a machine brought to its knees.
  (ulimit -v 3000000; exec "$WORK/bin/zorvin" "$PICS") >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
  local wid
  wid=$(wait_title "$(title a 1)")
  [[ -n "$wid" ]] || fail "$what: no window titled with a.bmp [1/3]: $(cat "$WORK/viewer.log")"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key Down
  [[ -n "$(wait_title "$(title b 2)")" ]] || fail "$what: the window does not answer Down"

  eval "$(xdotool getwindowgeometry --shell "$wid")"
  (( X >= 0 && Y >= 0 && X + WIDTH <= SCREEN_W && Y + HEIGHT <= SCREEN_H )) \
    || fail "$what: the window ${WIDTH}x${HEIGHT}+${X}+${Y} is not within the screen"

  # SIGTERM ends the program normally, which saves the settings.
  kill -TERM "$VIEWER_PID"
  wait "$VIEWER_PID" 2>/dev/null
  VIEWER_PID=""
  local left top right bottom
  left=$(window_value Left)
  top=$(window_value Top)
  right=$(window_value Right)
  bottom=$(window_value Bottom)
  [[ -n "$left" && -n "$top" && -n "$right" && -n "$bottom" ]] || fail "$what: no placement saved: $(cat "$INI")"
  (( left >= 0 && top >= 0 && right > left && bottom > top && right <= SCREEN_W && bottom <= SCREEN_H )) \
    || fail "$what: saved placement $left,$top,$right,$bottom does not fit the screen"
}

check_case "huge stored size" '[Window]\nState=0\nLeft=0\nTop=0\nRight=2147483647\nBottom=2147483647\n'
check_case "huge specified size" \
  '[Option]\nSpecifyWindowSize=1\nSpecifiedWidth=2147483647\nSpecifiedHeight=2147483647\n'
check_case "title bar off screen" \
  '[Window]\nState=0\nLeft=99999999999999999999\nTop=-2147483648\nRight=600\nBottom=400\n'

echo "PASS: huge sizes and an off-screen title bar give a window on the screen, saved sane"
