#!/usr/bin/env bash
# Whole-program test of colour management under Xvfb: the monitor's profile
# is set on the root window as colour tools set it (_ICC_PROFILE), and the
# screen shows a picture tagged Adobe RGB and an untagged one (sRGB) in the
# colours littleCMS gives through Pillow's ImageCms. The monitor profile has
# red and green swapped, so a picture that is not converted is plain to see.
# The colours follow a new profile while the viewer runs, a garbage property
# is sRGB, Manage=0 shows the stored values and a MonitorProfile file named
# in Zorvin.ini stands for the display's profile. The wallpaper file is
# written in the colours shown; the properties window names both profiles.
# The thumbnail strip shows in the monitor's colours and follows it too.
# Usage: colour.sh <path of the built zorvin binary>; SET_ROOT_PROPERTY names
# the helper that writes the property (built with the tests).
BINARY=${1:?usage: colour.sh <zorvin binary>}
NAME=colour
. "$(dirname "$0")/lib.sh"
SET=${SET_ROOT_PROPERTY:?the set_root_property helper}
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
ICC=/usr/share/color/icc/colord
SWAPPED="$ICC/SwappedRedAndGreen.icc"

# The pictures, and what each looks like on each monitor: the decoded
# centre pixel converted from the file's profile (sRGB when none) into the
# monitor's, relative colorimetric, as shell variables.
/usr/bin/python3 - "$PICS" "$ICC" > "$WORK/expected" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image, ImageCms
pics, icc = sys.argv[1], sys.argv[2]
adobe = open(icc + "/AdobeRGB1998.icc", "rb").read()
picture = Image.new("RGB", (200, 150), (200, 60, 40))
picture.save(pics + "a_tagged.jpg", quality=95, icc_profile=adobe)
picture.save(pics + "b_plain.jpg", quality=95)
profiles = {"adobe": icc + "/AdobeRGB1998.icc", "srgb": icc + "/sRGB.icc", "swapped": icc + "/SwappedRedAndGreen.icc"}
for name, source in (("TAGGED", "adobe"), ("PLAIN", "srgb")):
    stored = Image.open(pics + ("a_tagged.jpg" if source == "adobe" else "b_plain.jpg")).convert("RGB")
    pixel = stored.crop((100, 75, 101, 76))
    print("%s_STORED='%d %d %d'" % ((name,) + pixel.getpixel((0, 0))))
    for monitor in ("srgb", "swapped"):
        transform = ImageCms.buildTransform(profiles[source], profiles[monitor], "RGB", "RGB",
                                            renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)
        shown = ImageCms.applyTransform(pixel, transform).getpixel((0, 0))
        print("%s_ON_%s='%d %d %d'" % ((name, monitor.upper()) + shown))
PY
. "$WORK/expected"

start_x
P=$(regex_quote "$PICS")

# Waits until window $1 shows the colour "R G B" ($2); fails with $3.
expect_colour() {
  local r g b
  read -r r g b <<<"$2"
  wait_near "$1" "$r" "$g" "$b" || fail "$3: $(centre_colour "$1"), expected $2"
}

# Starts the viewer on $1 and waits for its window, into WID.
open_picture() {
  start "${PICS}$1"
  WID=$(wait_title "${P}$(regex_quote "$1")  \\[[12]/2\\] [0-9]+% - Zorvin Lite")
  [[ -n "$WID" ]] || fail "no window for $1: $(tail -n 5 "$WORK/viewer.log")"
}

# Colours managed (the default): the display's profile is followed.
"$SET" _ICC_PROFILE "$SWAPPED" || fail "cannot set the display's profile"
open_picture a_tagged.jpg
expect_colour "$WID" "$TAGGED_ON_SWAPPED" "the tagged picture is not converted for the display's profile"

"$SET" _ICC_PROFILE "$ICC/sRGB.icc"
expect_colour "$WID" "$TAGGED_ON_SRGB" "the colours do not follow a new display profile"

# Back to the swapped monitor; the untagged neighbour, decoded ahead for the
# sRGB monitor, shows in the new monitor's colours too.
"$SET" _ICC_PROFILE "$SWAPPED"
expect_colour "$WID" "$TAGGED_ON_SWAPPED" "the colours do not follow the profile set back"
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key Down
[[ -n "$(wait_title "${P}b_plain\\.jpg  \\[2/2\\] [0-9]+% - Zorvin Lite")" ]] || fail "Down did not go to the next picture"
expect_colour "$WID" "$PLAIN_ON_SWAPPED" "the untagged picture is not converted from sRGB"

# A property that is no profile: the monitor is sRGB, the picture shows.
printf 'not an ICC profile at all' > "$WORK/garbage.icc"
"$SET" _ICC_PROFILE "$WORK/garbage.icc"
expect_colour "$WID" "$PLAIN_ON_SRGB" "a garbage display profile is not taken as sRGB"
stop

# The strip: the untagged picture's thumbnail (the picture shown is grey)
# in the display's colours, following a new profile, while the shared cache
# keeps it in sRGB.
mkdir "$WORK/strip" && cp "${PICS}b_plain.jpg" "$WORK/strip/"
/usr/bin/python3 -c "
import sys
from PIL import Image
Image.new('RGB', (200, 150), (128, 128, 128)).save(sys.argv[1], quality=95)" "$WORK/strip/0_grey.jpg"
# Waits until window $1 shows a block of about the colour "R G B" ($2).
wait_block() {
  for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$WORK/shot.png" 2>/dev/null
    /usr/bin/python3 - "$WORK/shot.png" $2 <<'PY' && return 0
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
want = [int(v) for v in sys.argv[2:5]]
w, h = shot.size
px = shot.load()
near = lambda x, y: all(abs(px[x, y][k] - want[k]) < 12 for k in range(3))
sys.exit(0 if any(all(near(x + i, y + j) for i in range(0, 8, 2) for j in range(0, 8, 2))
                  for y in range(0, h - 8, 4) for x in range(0, w - 8, 4)) else 1)
PY
    sleep 0.1
  done
  return 1
}
export XDG_CACHE_HOME="$WORK/cache"
printf '[Option]\nThumbStrip=1\n' > "$INI"
"$SET" _ICC_PROFILE "$SWAPPED"
start "$WORK/strip/0_grey.jpg"
WID=$(wait_title ".*0_grey\\.jpg.*")
[[ -n "$WID" ]] || fail "no window on the grey picture: $(tail -n 5 "$WORK/viewer.log")"
wait_block "$WID" "$PLAIN_ON_SWAPPED" || fail "the strip's thumbnail is not in the display's colours"
"$SET" _ICC_PROFILE "$ICC/sRGB.icc"
wait_block "$WID" "$PLAIN_ON_SRGB" || fail "the strip's thumbnail does not follow a new display profile"
stop
/usr/bin/python3 - "$XDG_CACHE_HOME/thumbnails/normal" "$PLAIN_STORED" <<'PY' || fail "the cached thumbnail is not in sRGB"
import sys, glob
from PIL import Image
want = [int(v) for v in sys.argv[2].split()]
found = [Image.open(p).convert("RGB") for p in glob.glob(sys.argv[1] + "/*.png")]
assert any(all(abs(t.getpixel((t.width // 2, t.height // 2))[k] - want[k]) < 12 for k in range(3)) for t in found)
PY
unset XDG_CACHE_HOME
rm -f "$INI"

# Manage=0: the stored values, whatever the display's profile.
"$SET" _ICC_PROFILE "$SWAPPED"
printf '[Color]\nManage=0\n' > "$INI"
open_picture a_tagged.jpg
expect_colour "$WID" "$TAGGED_STORED" "with Manage=0 the stored values are not shown"
stop
grep -qx 'Manage=0' "$INI" || fail "Manage=0 was not kept in Zorvin.ini"

# A profile file named in Zorvin.ini stands for the display's (here none).
# The properties window is read through accessibility, on a session bus of
# the test's own where no file manager answers (so the viewer's own shows).
BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$SET" _ICC_PROFILE
printf '[Color]\nManage=1\nMonitorProfile=%s\n[KeySettings]\nSetWallPaper=W\nShowProperty=P\n' "$SWAPPED" > "$INI"
open_picture a_tagged.jpg
expect_colour "$WID" "$TAGGED_ON_SWAPPED" "the monitor profile of Zorvin.ini is not used"

# The wallpaper is the picture as shown: in the monitor's colours.
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key w
DIALOG=$(timeout 20 xdotool search --sync --name '^壁紙の表示方法$' | head -n 1)
[[ -n "$DIALOG" ]] || fail "no wallpaper dialog"
xdotool windowfocus --sync "$DIALOG" 2>/dev/null
xdotool key Up Return  # tiled: the file keeps the picture's pixels
for _ in $(seq 100); do [[ -s "$WORK/bin/wallpaper.bmp" ]] && break; sleep 0.1; done
[[ -s "$WORK/bin/wallpaper.bmp" ]] || fail "no wallpaper.bmp"
WALL=$(/usr/bin/python3 -c "
import sys
from PIL import Image
print('%d,%d,%d' % Image.open(sys.argv[1]).convert('RGB').getpixel((100, 75)))" "$WORK/bin/wallpaper.bmp")
read -r r g b <<<"$TAGGED_ON_SWAPPED"
near "$WALL" "$r" "$g" "$b" || fail "the wallpaper is not in the monitor's colours: $WALL, expected $TAGGED_ON_SWAPPED"

# The properties window names the picture's profile and the monitor's.
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key p
[[ -n "$(wait_title 'a_tagged\.jpg のプロパティ')" ]] || fail "no properties window"
/usr/bin/python3 "$(dirname "$0")/a11y_texts.py" >"$WORK/texts" || fail "cannot read the window's texts"
for line in $'label\tカラープロファイル:\t' $'label\tCompatible with Adobe RGB (1998)\t' \
            $'label\tモニターのプロファイル:\t' $'label\tSwapped Red and Green\t'; do
  grep -qxF "$line" "$WORK/texts" || fail "no '${line//$'\t'/ | }' in the properties window: $(grep -F 'label' "$WORK/texts" | tr '\n\t' '; ')"
done
stop
grep -qx "MonitorProfile=$SWAPPED" "$INI" || fail "MonitorProfile was not kept in Zorvin.ini"

echo "PASS: pictures converted into the display's profile and followed, garbage as sRGB, Manage=0, MonitorProfile, the wallpaper in the monitor's colours, the profiles in the properties window, the thumbnail strip in the monitor's colours"
