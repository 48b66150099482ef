#!/usr/bin/env bash
# Whole-program test of the installed tree: `cmake --install` into a prefix
# of the test's own puts the viewer in bin/, our plug-ins in
# lib/zorvin/plugins/ and the language files in share/zorvin/lang/. The
# installed viewer, started from there, shows a picture that only a plug-in
# reads, speaks the installed English file, and keeps its settings in
# $XDG_CONFIG_HOME/zorvin/, never in its bin/, although that is writable.
# Usage: install.sh <path of the built zorvin binary>
BINARY=${1:?usage: install.sh <zorvin binary>}
NAME=install
. "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$BINARY")
PREFIX="$WORK/prefix"
CONFIG="$XDG_CONFIG_HOME/zorvin"

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
  || fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"
for f in bin/zorvin lib/zorvin/plugins/png.spi lib/zorvin/plugins/jxl.spi lib/zorvin/plugins/jxl-codec.so \
         share/zorvin/lang/English.lng; do
  [[ -f "$PREFIX/$f" ]] || fail "$f is not installed: $(cd "$PREFIX" && find . -type f | sort | tr '\n' ' ')"
done
[[ -z "$(find "$PREFIX/bin" -name '*.spi' -o -name '*.lng')" ]] || fail "plug-ins or languages left in bin/"

/usr/bin/python3 -c "
from PIL import Image
Image.new('RGB', (200, 150), (30, 200, 30)).save('$WORK/pictures/green.png')" || fail "cannot make the picture"
printf 'plain text\n' > "$WORK/notes.txt"

start_x
# A PNG is read by the installed plug-in only.
"$PREFIX/bin/zorvin" "$WORK/pictures/green.png" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!
WID=$(wait_title "$(regex_quote "$WORK/pictures/")green\\.png  \\[1/1\\] 100% - Zorvin Lite")
[[ -n "$WID" ]] || fail "the installed viewer does not show the PNG: $(tail -n 5 "$WORK/viewer.log")"
wait_near "$WID" 30 200 30 || fail "the PNG is not on screen: $(centre_colour "$WID")"
stop
[[ -f "$CONFIG/Zorvin.ini" ]] || fail "no settings in $CONFIG: $(find "$WORK" -name Zorvin.ini)"
[[ ! -e "$PREFIX/bin/Zorvin.ini" ]] || fail "the installed viewer wrote its settings into bin/"

# The installed English file, chosen in the settings, speaks from the start.
sed -i 's/^Language=.*/Language=1033/' "$CONFIG/Zorvin.ini"
grep -q '^Language=1033' "$CONFIG/Zorvin.ini" || printf '[General]\nLanguage=1033\n' >> "$CONFIG/Zorvin.ini"
"$PREFIX/bin/zorvin" "$WORK/notes.txt" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!
BOX=$(timeout 20 xdotool search --sync --name '^Cannot Open File$' | head -n 1)
[[ -n "$BOX" ]] || fail "no English box from the installed language file: $(xdotool search --name '.*' getwindowname %@ 2>/dev/null | tr '\n' '|')"
stop

echo "PASS: installed tree laid out, plug-ins and language found from bin/, settings in the config folder"
