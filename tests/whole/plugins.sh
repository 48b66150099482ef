#!/usr/bin/env bash
# Whole-program test of our format plug-ins under Xvfb: a folder of PNG,
# WebP, TIFF, HEIC, AVIF and JPEG XL pictures opens, steps with Down through
# every picture, each shown in its colour; a broken PNG shows nothing and the
# viewer goes on; a plug-in named in DisableSPIs takes its files out of the
# list at the next start.
# Usage: plugins.sh <path of the built zorvin binary>
BINARY=${1:?usage: plugins.sh <zorvin binary>}
NAME=plugins
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
# The plug-ins live beside the executable.
cp "$(dirname "$BINARY")"/*.spi "$(dirname "$BINARY")"/*-codec.so "$WORK/bin/" || fail "no plug-ins beside $BINARY"

/usr/bin/python3 - "$WORK" <<'PY' || fail "cannot make the source images"
import sys
from PIL import Image
work = sys.argv[1]
colours = {"a": (200, 30, 30), "b": (30, 200, 30), "c": (30, 30, 200),
           "d": (200, 200, 30), "e": (30, 200, 200), "f": (200, 30, 200)}
for name, colour in colours.items():
    Image.new("RGB", (200, 150), colour).save(work + "/" + name + ".png")
PY
cd "$WORK" || fail "no work folder"
cp a.png pictures/a.png
cwebp -quiet -lossless b.png -o pictures/b.webp || fail "cwebp"
convert c.png -compress lzw pictures/c.tif || fail "convert tif"
heif-enc -q 95 d.png -o pictures/d.heic >/dev/null || fail "heif-enc"
avifenc -s 10 --min 0 --max 10 e.png pictures/e.avif >/dev/null || fail "avifenc"
cjxl -d 0 f.png pictures/f.jxl >/dev/null 2>&1 || fail "cjxl"
head -c 100 a.png > pictures/g.png
cd - >/dev/null || exit 1

start_x

P=$(regex_quote "$PICS")
title() {
  printf '%s' "${P}$1  \\[$2/$3\\] 100% - Zorvin Lite"
}

start "$PICS"
WID=$(wait_title "$(title 'a\.png' 1 7)")
[[ -n "$WID" ]] || fail "no window titled with a.png [1/7]: $(cat "$WORK/viewer.log")"
wait_near "$WID" 200 30 30 9 || fail "a.png is not on screen: $(centre_colour "$WID")"
xdotool windowfocus --sync "$WID" 2>/dev/null
n=2
for step in "b\\.webp 30 200 30" "c\\.tif 30 30 200" "d\\.heic 200 200 30" "e\\.avif 30 200 200" "f\\.jxl 200 30 200"; do
  read -r name r g b <<<"$step"
  xdotool key Down
  [[ -n "$(wait_title "$(title "$name" $n 7)")" ]] || fail "Down did not show $name"
  wait_near "$WID" "$r" "$g" "$b" 9 || fail "$name is not on screen: $(centre_colour "$WID")"
  n=$((n + 1))
done
# The broken PNG: nothing is shown, the viewer goes on.
xdotool key Down
sleep 1
kill -0 "$VIEWER_PID" 2>/dev/null || fail "the viewer ended on a broken PNG: $(cat "$WORK/viewer.log")"
xdotool key Up
[[ -n "$(wait_title "$(title 'f\.jxl' 6 7)")" ]] || fail "Up after the broken PNG did not show f.jxl"
stop

# A disabled plug-in's files are no longer listed.
printf '[Susie]\nDisableSPIs=png.spi\n' > "$INI"
start "$PICS"
[[ -n "$(wait_title "$(title 'b\.webp' 1 5)")" ]] || fail "with png.spi disabled the list did not start at b.webp [1/5]"
stop
echo "plugins: ok"
