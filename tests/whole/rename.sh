#!/usr/bin/env bash
# Whole-program test of renaming under Xvfb: F2 opens the rename dialog with
# the name selected up to its extension; a name another file holds is
# refused (the dialog stays, the other file is kept); typing a free name and
# Enter renames the file on disk, and the title shows it under its new name
# in its sorted place. Ctrl+Z renames it back.
# Usage: rename.sh <path of the built zorvin binary>
BINARY=${1:?usage: rename.sh <zorvin binary>}
NAME=rename
. "$(dirname "$0")/lib.sh"
PICS="$WORK/pictures/"

make_three_pictures
start_x
start "${PICS}b.bmp"

P=$(regex_quote "$PICS")
WID=$(wait_title "${P}b\\.bmp  \\[2/3\\] 100% - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window titled with b.bmp [2/3]: $(cat "$WORK/viewer.log")"
C_BEFORE=$(md5sum < "${PICS}c.bmp")

# Waits for the rename dialog and focuses it, into DIALOG.
open_dialog() {
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key F2
  DIALOG=$(timeout 20 xdotool search --sync --name '^ファイル名の変更$' | head -n 1)
  [[ -n "$DIALOG" ]] || fail "F2 opened no rename dialog"
  xdotool windowfocus --sync "$DIALOG" 2>/dev/null
}

# The typed name replaces the selected stem: "c" + ".bmp" is taken.
open_dialog
xdotool type --delay 30 c
xdotool key Return
sleep 0.5
xdotool search --name '^ファイル名の変更$' >/dev/null || fail "the dialog closed on a name another file holds"
[[ -f "${PICS}b.bmp" ]] || fail "b.bmp went on a refused name"
[[ "$(md5sum < "${PICS}c.bmp")" == "$C_BEFORE" ]] || fail "c.bmp was overwritten"

# A free name: select the stem again and type it. ASCII only: xdotool types
# other characters through a key it remaps for a moment, which can race with
# the viewer's reading of the keymap (the unit tests cover such names).
xdotool key ctrl+a
xdotool type --delay 30 'z new.bmp'
xdotool key Return
[[ -n "$(wait_title "${P}z new\\.bmp  \\[3/3\\] 100% - Zorvin Lite")" ]] \
  || fail "the title does not show z new.bmp last: $(xdotool getwindowname "$WID")"
[[ -f "${PICS}z new.bmp" && ! -e "${PICS}b.bmp" ]] || fail "the file was not renamed on disk: $(ls "$PICS")"

xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key ctrl+z
[[ -n "$(wait_title "${P}b\\.bmp  \\[2/3\\] 100% - Zorvin Lite")" ]] \
  || fail "Ctrl+Z did not show b.bmp in its place: $(xdotool getwindowname "$WID")"
[[ -f "${PICS}b.bmp" && ! -e "${PICS}z new.bmp" ]] || fail "the file was not renamed back: $(ls "$PICS")"
echo "PASS: F2 renames (a taken name refused, the dialog kept), the title follows in sorted order, Ctrl+Z renames back"
