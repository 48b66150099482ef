#!/usr/bin/env bash
# Whole-program test of the logging categories of the layers that pass over
# their failures: with QT_LOGGING_RULES switching them on, the folder of the
# picture shown taken away logs the watch that ended (zorvin.platform) and
# the folder the image list could not read again (zorvin.imagelist); a folder
# where the dock-height cache belongs logs the cache not written
# (zorvin.settings); a folder where Toolbar.ini belongs logs the layout not
# saved at the end (zorvin.app). Without the rules nothing of it is logged.
# (zorvin.shellops is checked by tests/shellops/associatepage_qtest.cpp.)
# Usage: logging.sh <path of the built zorvin binary>
BINARY=${1:?usage: logging.sh <zorvin binary>}
NAME=logging
. "$(dirname "$0")/lib.sh"
LOG="$WORK/viewer.log"
mkdir "$WORK/bin/Toolbar.ini" "$WORK/bin/DockHeight.cache"

# Starts the viewer on a picture, takes its folder away (the watch ends, the
# list is read again in vain) and ends it as a logout would.
run_once() {
  : > "$LOG"
  mkdir -p "$WORK/gone"
  cp "$WORK/pictures/a.bmp" "$WORK/gone/"
  start "$WORK/gone/a.bmp"
  [[ -n "$(wait_title ".*a\.bmp.*")" ]] || fail "no window: $(cat "$LOG")"
  rm -rf "$WORK/gone"
  for _ in $(seq 50); do
    grep -q "zorvin.imagelist" "$LOG" && break
    sleep 0.1
  done
  [[ -n "${QT_LOGGING_RULES:-}" ]] || sleep 2
  stop
}

make_three_pictures
start_x
export QT_LOGGING_RULES="zorvin.app=true;zorvin.platform=true;zorvin.shellops=true;zorvin.imagelist=true;zorvin.settings=true"
run_once
for line in "zorvin.imagelist: cannot read folder \"$WORK/gone/\" : No such file or directory" \
            "zorvin.platform: folder no longer watched, it went away: \"$WORK/gone/\"" \
            "zorvin.settings: dock height not cached: no regular file: \"$WORK/bin/DockHeight.cache\"" \
            "zorvin.app: toolbar layout not saved:"; do
  grep -qF "$line" "$LOG" || fail "not logged: $line; the log: $(cat "$LOG")"
done

unset QT_LOGGING_RULES
run_once
grep -q "zorvin\.\(app\|platform\|imagelist\|settings\)" "$LOG" && fail "logged without a rule: $(cat "$LOG")"

echo "PASS: the image list, the settings, the desktop facilities and the main window log their failures on request"
