#!/usr/bin/env bash
# Whole-program test of files beside the program that are no regular files:
# links to /dev/zero and /dev/urandom and a FIFO, named as a language file,
# Toolbar.ini, Associations.ini, the dock-height cache and mimeapps.list, and
# in another start as Zorvin.ini. Each is passed over as a broken file is:
# the window appears with little memory, the File menu's Exit (or SIGTERM)
# ends the program, and a regular Zorvin.ini is written.
# Usage: hostilefiles.sh <path of the built zorvin binary>
BINARY=${1:?usage: hostilefiles.sh <zorvin binary>}
NAME=hostilefiles
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
# A viewer that reads such a file without end fails its allocation here
# instead of taking the machine's memory.
MEMORY_LIMIT_KB=$((3 * 1024 * 1024))
SMALL_KB=$((400 * 1024))

start_limited() {
  (ulimit -v "$MEMORY_LIMIT_KB"; exec "$WORK/bin/zorvin" "$@") >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
}

# The devices linked to: copies of /dev/zero and /dev/urandom in the work
# folder where devices can be made there (root), so that a viewer that
# writes through a link replaces a copy, not the system's device.
DEV="$WORK/dev"
mkdir -p "$DEV"
if mknod -m 666 "$DEV/zero" c 1 5 2>/dev/null && mknod -m 666 "$DEV/urandom" c 1 9 2>/dev/null \
   && head -c 1 "$DEV/zero" >/dev/null 2>&1; then
  :
else
  rm -f "$DEV/zero" "$DEV/urandom"
  ln -s /dev/zero "$DEV/zero"
  ln -s /dev/urandom "$DEV/urandom"
fi

# $1 becomes the hostile kind $2 (zero, urandom, fifo).
make_hostile() {
  rm -rf "$1"
  case $2 in
    zero|urandom) ln -s "$DEV/$2" "$1" ;;
    fifo) mkfifo "$1" ;;
  esac
  [[ -e "$DEV/zero" && ! -f "$DEV/zero" && ! -f "$DEV/urandom" ]] \
    || fail "a device linked to was replaced by a file"
}

resident_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$VIEWER_PID/status" 2>/dev/null
}

# The window appears while the viewer stays small.
expect_window() {
  WID=$(wait_title "Zorvin Lite")
  [[ -n "$WID" ]] || fail "$1: no window: $(tail -n 5 "$WORK/viewer.log")"
  local rss
  rss=$(resident_kb)
  [[ -n "$rss" && "$rss" -lt "$SMALL_KB" ]] || fail "$1: the viewer holds ${rss:-?} kB"
}

exit_through_menu() {
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key alt+f
  sleep 0.5
  xdotool key x
  wait_end "$1, the File menu's Exit" 10
  [[ $END_STATUS -eq 0 ]] || fail "$1: the program ended with status $END_STATUS"
}

start_x

for kind in zero urandom fifo; do
  # Every file read at the start but the settings.
  printf '[Option]\nLoopList=1\n' > "$INI"
  for name in Hostile.lng Toolbar.ini Associations.ini DockHeight.cache; do
    make_hostile "$WORK/bin/$name" "$kind"
  done
  make_hostile "$WORK/config/mimeapps.list" "$kind"
  start_limited
  expect_window "$kind beside the settings"
  exit_through_menu "$kind beside the settings"
  grep -qx "\[Window\]" "$INI" || fail "$kind beside the settings: Zorvin.ini not written: $(cat "$INI")"
  for name in Hostile.lng Toolbar.ini Associations.ini DockHeight.cache; do
    rm -f "$WORK/bin/$name"
  done
  rm -f "$WORK/config/mimeapps.list"

  # The settings file itself: the program runs on its defaults, and a
  # logout's SIGTERM ends it.
  make_hostile "$INI" "$kind"
  start_limited
  expect_window "$kind as Zorvin.ini"
  stop
  [[ -e "$INI" && ! -f "$INI" ]] || fail "$kind as Zorvin.ini: the settings file was replaced"
  [[ ! -f "$DEV/zero" && ! -f "$DEV/urandom" ]] || fail "$kind as Zorvin.ini: a device was replaced"
  rm -f "$INI"
done

echo "PASS: links to devices and FIFOs beside the program are passed over"
