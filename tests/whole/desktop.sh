#!/usr/bin/env bash
# Whole-program test of handing the image to the desktop, driven with
# xdotool: a registered external program started by its key gets the file
# as one argument; a program that cannot start gives an error box and the
# viewer stays although its record says to exit; the wallpaper command's
# dialog writes wallpaper.bmp and a plain X session shows it tiled on the
# root window.
# Usage: desktop.sh <path of the built zorvin binary>
BINARY=${1:?usage: desktop.sh <zorvin binary>}
NAME=desktop
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
unset XDG_CURRENT_DESKTOP

cat > "$WORK/record.sh" <<SH
#!/bin/sh
for a in "\$@"; do printf '[%s]\n' "\$a"; done > "$WORK/args.tmp"
mv "$WORK/args.tmp" "$WORK/args.txt"
SH
chmod +x "$WORK/record.sh"
{
  printf '[KeySettings]\nExecute1=E\nExecute2=F\nSetWallPaper=W\n'
  printf '[Programs]\nProg0=Recorder<>%s<>-a %%File%%<>FALSE\n' "$WORK/record.sh"
  printf 'Prog1=Gone<>%s<>%%File%%<>TRUE\n' "$WORK/no-such-program"
} > "$INI"

make_three_pictures
# A name that a shell would take apart.
mv "${PICS}a.bmp" "${PICS}-a \$(x) \"q\".bmp"

start_x
"$WORK/bin/zorvin" "${PICS}-a \$(x) \"q\".bmp" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!
WID=$(timeout 20 xdotool search --sync --name '\[1/3\] 100% - Zorvin Lite$' | head -n 1)
[[ -n "$WID" ]] || fail "no viewer window: $(cat "$WORK/viewer.log")"
xdotool windowfocus --sync "$WID" 2>/dev/null

xdotool key e
for _ in $(seq 100); do [[ -s "$WORK/args.txt" ]] && break; sleep 0.1; done
EXPECTED=$(printf '[-a]\n[%s]' "${PICS}-a \$(x) \"q\".bmp")
[[ "$(cat "$WORK/args.txt" 2>/dev/null)" == "$EXPECTED" ]] \
  || fail "the program got: $(cat "$WORK/args.txt" 2>/dev/null)"

xdotool key f
BOX=$(timeout 20 xdotool search --sync --name '^エラー$' | head -n 1)
[[ -n "$BOX" ]] || fail "no error box for a program that cannot start"
xdotool windowfocus --sync "$BOX" 2>/dev/null
xdotool key Return
sleep 0.5
kill -0 "$VIEWER_PID" 2>/dev/null || fail "the viewer ended after a failed start"

xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key w
DIALOG=$(timeout 20 xdotool search --sync --name '^壁紙の表示方法$' | head -n 1)
[[ -n "$DIALOG" ]] || fail "no wallpaper dialog"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null
xdotool key Up Return  # "並べて表示"
for _ in $(seq 100); do [[ -s "$WORK/bin/wallpaper.bmp" ]] && break; sleep 0.1; done
[[ -s "$WORK/bin/wallpaper.bmp" ]] || fail "no wallpaper.bmp"
[[ "$(identify -format '%wx%h' "$WORK/bin/wallpaper.bmp")" == "200x150" ]] || fail "the tiled file is not the picture's size"

# The root window keeps the tiled picture after the viewer has gone.
kill "$VIEWER_PID"; wait "$VIEWER_PID" 2>/dev/null; VIEWER_PID=""
root_pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null \
    | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}
for point in "10 10" "1000 700" "512 384"; do
  read -r x y <<<"$point"
  [[ "$(root_pixel "$x" "$y")" == "200,30,30" ]] || fail "the root window at $x,$y shows $(root_pixel "$x" "$y")"
done

echo "PASS: an external program by its key, a failed start, the wallpaper on the root window"
