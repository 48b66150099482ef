#!/usr/bin/env bash
# Whole-program test of what a desktop reads of the installed viewer: the
# desktop entry, the AppStream metadata and the manual page pass their own
# validators, the entry's icon is ours at every hicolor size and scalable,
# and the metadata launches that entry.
# Usage: desktopfiles.sh <path of the built zorvin binary>
BINARY=${1:?usage: desktopfiles.sh <zorvin binary>}
NAME=desktopfiles
. "$(dirname "$0")/lib.sh"
BUILD=$(dirname "$BINARY")
PREFIX="$WORK/prefix"
SHARE="$PREFIX/share"

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
  || fail "cmake --install failed: $(tail -n 5 "$WORK/install.log")"

ENTRY="$SHARE/applications/zorvin.desktop"
[[ -f "$ENTRY" ]] || fail "no installed desktop entry"
OUT=$(desktop-file-validate "$ENTRY" 2>&1) && [[ -z "$OUT" ]] || fail "desktop-file-validate: $OUT"

METAINFO=$(ls "$SHARE"/metainfo/*.metainfo.xml 2>/dev/null)
[[ -n "$METAINFO" ]] || fail "no AppStream metadata in share/metainfo"
appstreamcli validate --no-net "$METAINFO" >"$WORK/appstream.log" 2>&1 \
  || fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
grep -q '<launchable type="desktop-id">zorvin.desktop</launchable>' "$METAINFO" \
  || fail "the metadata does not launch zorvin.desktop"
VERSION=$("$BINARY" --version | grep -o '[0-9][0-9.]*' | head -n 1)
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "the metadata's release is not the viewer's $VERSION"

MAN="$SHARE/man/man1/zorvin.1"
[[ -f "$MAN" ]] || fail "no manual page"
WARNINGS=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$MAN" 2>&1 >/dev/null)
[[ -z "$WARNINGS" ]] || fail "the manual page has faults: $WARNINGS"
LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$MAN" 2>/dev/null | grep -q 'zorvin.*fast image viewer' \
  || fail "the manual page does not render its name line"

ICON=$(sed -n 's/^Icon=//p' "$ENTRY")
[[ "$ICON" == zorvin ]] || fail "the entry's icon is $ICON, not ours"
[[ -f "$SHARE/icons/hicolor/scalable/apps/zorvin.svg" ]] || fail "no scalable icon"
rsvg-convert -w 64 -h 64 "$SHARE/icons/hicolor/scalable/apps/zorvin.svg" -o "$WORK/svg.png" \
  || fail "the scalable icon does not render"
for size in 16 22 24 32 48 64 128 256; do
  png="$SHARE/icons/hicolor/${size}x${size}/apps/zorvin.png"
  [[ -f "$png" ]] || fail "no ${size}px icon"
  [[ "$(identify -format '%wx%h' "$png")" == "${size}x${size}" ]] || fail "the ${size}px icon has the wrong size"
done

echo "PASS: desktop entry, AppStream metadata and manual page valid; our icon at every size"
