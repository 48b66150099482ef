#!/usr/bin/env bash
# Whole-program test of hostile plug-ins (tests/plugins/fake), each alone
# beside the program: one that answers GetPluginInfo without end, one stuck
# for ever in IsSupported and one stuck in GetPicture on a file of theirs.
# The window appears; the File menu's Exit ends the program with its
# settings written, and so does SIGTERM, whatever the plug-in's thread does.
# One stuck in GetPluginInfo holds up the start itself: SIGTERM ends it too.
# Usage: pluginhang.sh <path of the built zorvin binary>
BINARY=${1:?usage: pluginhang.sh <zorvin binary>}
NAME=pluginhang
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
SPI_DIR="$(dirname "$BINARY")/tests/testspi"
# A start that fills memory without end fails its allocation here instead.
MEMORY_LIMIT_KB=$((3 * 1024 * 1024))

start_limited() {
  (ulimit -v "$MEMORY_LIMIT_KB"; exec "$WORK/bin/zorvin" "$@") >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
}

# The viewer's visible main window (its title names the file being opened).
wait_window() {
  WID=$(timeout 20 xdotool search --sync --onlyvisible --pid "$VIEWER_PID" --name 'Zorvin Lite' 2>/dev/null | head -n 1)
  [[ -n "$WID" ]] || fail "$1: no window: $(tail -n 5 "$WORK/viewer.log")"
}

# The viewer's end, which must be normal with its settings written.
expect_end() {
  wait_end "$1"
  local status=$END_STATUS
  [[ $status -eq 0 ]] || fail "$1: the program ended with status $status"
  grep -qx "\[Window\]" "$INI" 2>/dev/null || fail "$1: the settings were not written"
}

# A stuck plug-in: waits until its call is entered.
wait_stuck() {
  for _ in $(seq 200); do
    [[ -e "$TEST_PLUGIN_STUCK_MARK" ]] && return 0
    sleep 0.1
  done
  fail "$1: the plug-in was never called"
}

exit_through_menu() {
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key alt+f
  sleep 0.5
  xdotool key x
}

export TEST_PLUGIN_STUCK_MARK="$WORK/stuck"
start_x
printf 'ZTS stuck in IsSupported\n' > "$WORK/pictures/supported.stk"
printf 'ZTP stuck in GetPicture\n' > "$WORK/pictures/picture.stk"

for plugin in endless:"" stuck_supported:supported.stk stuck_picture:picture.stk; do
  name=${plugin%%:*}
  file=${plugin#*:}
  rm -f "$WORK"/bin/*.spi
  cp "$SPI_DIR/$name.spi" "$WORK/bin/" || fail "no $name.spi in $SPI_DIR"
  args=()
  [[ -n "$file" ]] && args=("$WORK/pictures/$file")

  rm -f "$INI" "$TEST_PLUGIN_STUCK_MARK"
  start_limited "${args[@]}"
  wait_window "$name, Exit"
  [[ -n "$file" ]] && wait_stuck "$name, Exit"
  exit_through_menu
  expect_end "$name, Exit"

  rm -f "$INI" "$TEST_PLUGIN_STUCK_MARK"
  start_limited "${args[@]}"
  wait_window "$name, SIGTERM"
  [[ -n "$file" ]] && wait_stuck "$name, SIGTERM"
  kill -TERM "$VIEWER_PID"
  expect_end "$name, SIGTERM"
done

# Nothing could save the settings here: the end alone counts.
rm -f "$WORK"/bin/*.spi "$INI" "$TEST_PLUGIN_STUCK_MARK"
cp "$SPI_DIR/stuck_info.spi" "$WORK/bin/" || fail "no stuck_info.spi in $SPI_DIR"
start_limited
wait_stuck "stuck_info"
kill -TERM "$VIEWER_PID"
wait_end "stuck_info, SIGTERM"

echo "PASS: hostile plug-ins neither hang the start nor keep the program alive"
