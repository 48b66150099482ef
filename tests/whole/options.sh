#!/usr/bin/env bash
# Whole-program test of the options dialog under Xvfb, driven with xdotool:
# a key bound in Zorvin.ini opens the dialog, the keyboard turns off a
# confirmation on the file-operation page, and the setting is in Zorvin.ini
# at exit when the dialog was confirmed, and not when it was cancelled.
# Usage: options.sh <path of the built zorvin binary>
BINARY=${1:?usage: options.sh <zorvin binary>}
NAME=options
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"

make_three_pictures
start_x

# Opens the dialog with O, goes to the second page, toggles its first box
# and ends the dialog with the key $1 (Return: OK; Escape: Cancel).
run_once() {
  printf '[KeySettings]\nShowOption=O\n' > "$INI"
  start "$PICS"
  local wid dialog
  wid=$(wait_title "$(regex_quote "$PICS")a\\.bmp.*")
  [[ -n "$wid" ]] || fail "no main window: $(cat "$WORK/viewer.log")"
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key o
  dialog=$(wait_title "オプション")
  [[ -n "$dialog" ]] || fail "O did not open the options dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key Down Tab space
  xdotool key "$1"
  for _ in $(seq 50); do
    [[ -z "$(xdotool search --name '^オプション$' 2>/dev/null)" ]] && break
    sleep 0.1
  done
  [[ -z "$(xdotool search --name '^オプション$' 2>/dev/null)" ]] || fail "the dialog did not close with $1"
  stop
}

run_once Escape
grep -qx 'ConfirmMove=1' "$INI" || fail "Cancel changed ConfirmMove: $(grep ConfirmMove "$INI")"

run_once Return
grep -qx 'ConfirmMove=0' "$INI" || fail "OK did not write ConfirmMove=0: $(grep ConfirmMove "$INI")"
grep -qx 'ConfirmDelete=1' "$INI" || fail "OK changed ConfirmDelete too"

echo "PASS: the options dialog opened by a bound key, cancelled and confirmed"
