#!/usr/bin/env bash
# Whole-program test of the Debian package: `cpack -G DEB` makes
# zorvin_<version>_<arch>.deb whose Depends dpkg-shlibdeps filled from the
# viewer's and the plug-ins' libraries; unpacked into a scratch root, the
# packaged viewer shows a picture that only a packaged plug-in reads. Under
# CI as root the package is also installed into the system with apt-get,
# run from /usr/bin, and removed again.
# Usage: package.sh <path of the built zorvin binary>
BINARY=${1:?usage: package.sh <zorvin binary>}
NAME=package
. "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$BINARY")
ROOT="$WORK/root"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" >"$WORK/cpack.log" 2>&1 \
  || fail "cpack failed: $(tail -n 20 "$WORK/cpack.log")"
DEB=$(ls "$WORK"/deb/zorvin_*.deb 2>/dev/null | head -n 1)
[[ -n "$DEB" ]] || fail "no zorvin_*.deb: $(ls "$WORK/deb")"
[[ "$(dpkg-deb -f "$DEB" Package)" == zorvin ]] || fail "the package is not called zorvin"

# dpkg-shlibdeps names the packages of the libraries the files link: Qt for
# the viewer, the codecs for the plug-ins.
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for lib in libc6 libqt6widgets6 libjpeg62-turbo libgif7 liblcms2-2 libpng16-16 libwebp7 libtiff6 libheif1 libjxl0.7; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$DEPENDS" || fail "Depends lacks $lib: $DEPENDS"
done

dpkg-deb -c "$DEB" | awk '{print $6}' > "$WORK/contents"
for f in ./usr/bin/zorvin ./usr/lib/zorvin/plugins/png.spi ./usr/lib/zorvin/plugins/heif.spi \
         ./usr/lib/zorvin/plugins/heif-codec.so \
         ./usr/share/zorvin/lang/English.lng ./usr/share/applications/zorvin.desktop \
         ./usr/share/icons/hicolor/scalable/apps/zorvin.svg ./usr/share/man/man1/zorvin.1; do
  grep -qxF "$f" "$WORK/contents" || fail "the package lacks $f"
done

/usr/bin/python3 -c "
from PIL import Image
Image.new('RGB', (200, 150), (200, 30, 200)).save('$WORK/pictures/magenta.png')" || fail "cannot make the picture"

start_x
# shows_picture VIEWER: the viewer shows the PNG in its colour.
shows_picture() {
  "$1" "$WORK/pictures/magenta.png" >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
  local wid
  wid=$(wait_title "$(regex_quote "$WORK/pictures/")magenta\\.png  \\[1/1\\] 100% - Zorvin Lite")
  [[ -n "$wid" ]] || fail "$1 does not show the PNG: $(tail -n 5 "$WORK/viewer.log")"
  wait_near "$wid" 200 30 200 || fail "$1: the PNG is not on screen: $(centre_colour "$wid")"
  stop
}

dpkg -x "$DEB" "$ROOT" || fail "dpkg -x failed"
shows_picture "$ROOT/usr/bin/zorvin"
rm -rf "$ROOT"
[[ ! -e "$ROOT" ]] || fail "the scratch root was not removed"

if [[ "${CI:-}" == true && $(id -u) -eq 0 ]]; then
  [[ "$(dpkg-query -W -f='${Status}' zorvin 2>/dev/null)" == "install ok installed" ]] \
    && fail "zorvin is installed already; not touching it"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$DEB" >"$WORK/apt.log" 2>&1 \
    || fail "apt-get install: $(tail -n 5 "$WORK/apt.log")"
  trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zorvin >/dev/null 2>&1; cleanup' EXIT
  shows_picture /usr/bin/zorvin
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq zorvin >"$WORK/apt.log" 2>&1 \
    || fail "apt-get remove: $(tail -n 5 "$WORK/apt.log")"
  [[ ! -e /usr/bin/zorvin ]] || fail "/usr/bin/zorvin left after the removal"
  echo "PASS: package built, dependencies filled, runs unpacked and installed, removed again"
  exit 0
fi
echo "PASS: package built, dependencies filled, runs from a scratch root"
