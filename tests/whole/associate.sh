#!/usr/bin/env bash
# Whole-program test of the file associations under Xvfb, driven with
# xdotool: on the association page of the options dialog, ticking .JPG and
# pressing OK makes the viewer the user's default for JPEG files (as
# xdg-mime, which reads the same files as desktops, reports, and xdg-open
# starts it on a JPEG); unticking it gives the previous application back.
# Usage: associate.sh <path of the built zorvin binary>
BINARY=${1:?usage: associate.sh <zorvin binary>}
NAME=associate
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
export XDG_DATA_HOME="$WORK/data"
# xdg-mime asks a running desktop's own tool when it knows one.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID \
  MATE_DESKTOP_SESSION_ID XDG_MENU_PREFIX

mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %%f\nMimeType=image/jpeg;\n' \
  > "$XDG_DATA_HOME/applications/other.desktop"
MIMEAPPS='# kept by hand
[Added Associations]
image/jpeg=other.desktop;

[Default Applications]
image/jpeg=other.desktop;
text/plain=editor.desktop;
'
printf '%s' "$MIMEAPPS" > "$XDG_CONFIG_HOME/mimeapps.list"
printf '[KeySettings]\nShowOption=O\n' > "$INI"

make_three_pictures
/usr/bin/python3 -c "from PIL import Image; Image.new('RGB', (120, 90), (200, 200, 30)).save('$WORK/yellow.jpg')" \
  || fail "cannot make the JPEG"
start_x
start "$PICS"
WID=$(wait_title "$(regex_quote "$PICS")a\\.bmp.*")
[[ -n "$WID" ]] || fail "no main window: $(cat "$WORK/viewer.log")"

# Opens the dialog, goes to the association page (the last one; $1 says how
# to reach it from the tree), toggles the tick of its second item (.JPG) and
# presses OK.
toggle_jpg() {
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key o
  local dialog
  dialog=$(wait_title "オプション")
  [[ -n "$dialog" ]] || fail "O did not open the options dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key End Tab Home Down space
  xdotool key Return
  for _ in $(seq 50); do
    [[ -z "$(xdotool search --name '^オプション$' 2>/dev/null)" ]] && break
    sleep 0.1
  done
  [[ -z "$(xdotool search --name '^オプション$' 2>/dev/null)" ]] || fail "the dialog did not close"
}

toggle_jpg
default=$(xdg-mime query default image/jpeg)
[[ "$default" == zorvin.desktop ]] || fail "JPEG default after ticking: '$default'"
grep -q "^Exec=$WORK/bin/zorvin %f\$" "$XDG_DATA_HOME/applications/zorvin.desktop" \
  || fail "desktop entry: $(cat "$XDG_DATA_HOME/applications/zorvin.desktop")"

# What a file manager's double-click does: start the default application.
xdg-open "$WORK/yellow.jpg" >>"$WORK/viewer.log" 2>&1 &
opened=$(wait_title "$(regex_quote "$WORK/")yellow\\.jpg.*")
[[ -n "$opened" ]] || fail "xdg-open did not show the JPEG"
# The viewer it started (another instance) ends here, before it could
# write the settings file.
second=$(xdotool getwindowpid "$opened")
[[ -n "$second" && "$second" != "$VIEWER_PID" ]] && kill -KILL "$second"

toggle_jpg
default=$(xdg-mime query default image/jpeg)
[[ "$default" == other.desktop ]] || fail "JPEG default after unticking: '$default'"
[[ "$(cat "$XDG_CONFIG_HOME/mimeapps.list")" == "$(printf '%s' "$MIMEAPPS")" ]] \
  || fail "mimeapps.list changed: $(cat "$XDG_CONFIG_HOME/mimeapps.list")"
stop
grep -qx 'Extensions=;JPEG;JPG;GIF;BMP;ICO;CUR' "$INI" || fail "Extensions: $(grep Extensions "$INI")"

echo "PASS: ticking .JPG made the viewer the JPEG default and unticking gave the previous one back"
