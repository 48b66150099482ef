#!/usr/bin/env bash
# Whole-program test of delete and undo under Xvfb: with ConfirmDelete=0 the
# Delete key sends a.bmp to the trash (XDG_DATA_HOME inside the test's
# folder) with its .trashinfo and shows b.bmp; Ctrl+Z brings a.bmp back to
# its folder and on screen.
# Usage: fileops.sh <path of the built zorvin binary>
BINARY=${1:?usage: fileops.sh <zorvin binary>}
NAME=fileops
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
export XDG_DATA_HOME="$WORK/data"
TRASH="$XDG_DATA_HOME/Trash"
printf '[Option]\nConfirmDelete=0\n' > "$INI"

make_three_pictures
start_x

"$WORK/bin/zorvin" "${PICS}a.bmp" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!

P=$(regex_quote "$PICS")
WID=$(wait_title "${P}a\\.bmp  \\[1/3\\] 100% - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window titled with a.bmp [1/3]: $(cat "$WORK/viewer.log")"
xdotool windowfocus --sync "$WID" 2>/dev/null

xdotool key Delete
[[ -n "$(wait_title "${P}b\\.bmp  \\[1/2\\] 100% - Zorvin Lite")" ]] || fail "Delete did not show b.bmp: $(xdotool getwindowname "$WID")"
[[ ! -e "${PICS}a.bmp" ]] || fail "a.bmp is still in its folder"
[[ -f "$TRASH/files/a.bmp" ]] || fail "a.bmp is not in the trash: $(ls -R "$XDG_DATA_HOME" 2>&1)"
INFO="$TRASH/info/a.bmp.trashinfo"
[[ -f "$INFO" ]] || fail "no a.bmp.trashinfo"
grep -qx '\[Trash Info\]' "$INFO" || fail "the info file has no header: $(cat "$INFO")"
grep -qx "Path=$(realpath "$WORK/pictures")/a.bmp" "$INFO" || fail "the info file names another path: $(cat "$INFO")"
grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' "$INFO" || fail "no deletion date: $(cat "$INFO")"

xdotool key ctrl+z
[[ -n "$(wait_title "${P}a\\.bmp  \\[3/3\\] 100% - Zorvin Lite")" ]] || fail "Ctrl+Z did not show a.bmp again"
[[ -f "${PICS}a.bmp" ]] || fail "a.bmp did not come back"
[[ ! -e "$TRASH/files/a.bmp" && ! -e "$INFO" ]] || fail "the trash still holds a.bmp"
echo "PASS"
