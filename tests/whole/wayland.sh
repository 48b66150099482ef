#!/usr/bin/env bash
# Whole-program test of a Wayland session: the viewer runs natively (Qt's
# wayland platform, no X server at all) on weston's headless backend. It
# starts on a picture, steps through the folder, goes full screen and back
# to its own size, opens the options dialog, refuses the wallpaper with a
# message instead of a false success, and exits with its settings saved:
# the size it had, the position stored before (a Wayland window is not
# told where it stands), and never connects to an X server beside the
# compositor. A headless compositor takes no input, so the test
# presses the viewer's buttons and menu items through the desktop's
# accessibility service, as a screen reader would.
# Usage: wayland.sh <path of the built zorvin binary>
BINARY=${1:?usage: wayland.sh <zorvin binary>}
NAME=wayland
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
DRIVE="/usr/bin/python3 $(dirname "$0")/a11y_drive.py"
unset DISPLAY XDG_CURRENT_DESKTOP
make_three_pictures
printf '[Window]\nState=0\nLeft=100\nTop=50\nRight=642\nBottom=474\n' > "$INI"

# A compositor of our own, its socket in the test's runtime folder.
weston --backend=headless-backend.so --socket=zorvin-wayland --width=1280 --height=800 \
  --use-pixman --idle-time=0 --log="$WORK/weston.log" >/dev/null 2>&1 &
WESTON_PID=$!
BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup; kill "$WESTON_PID" 2>/dev/null; wait "$WESTON_PID" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [[ -S "$XDG_RUNTIME_DIR/zorvin-wayland" ]] && break
  kill -0 "$WESTON_PID" 2>/dev/null || fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/zorvin-wayland" ]] || fail "weston made no socket"
export WAYLAND_DISPLAY=zorvin-wayland QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# wait_window REGEX: waits until a top-level window's line (role, name,
# width, height) matches; the line in LINE.
wait_window() {
  for _ in $(seq 100); do
    LINE=$($DRIVE windows 2>/dev/null | grep -E -m 1 "$1") && return 0
    sleep 0.1
  done
  LINE=""
  return 1
}
P=$(regex_quote "$PICS")
main_window() {  # picture, index, width, height
  printf '^frame\t%s%s\\.bmp  \\[%s/3\\] 100%% - Zorvin Lite\t%s\t%s$' "$P" "$1" "$2" "$3" "$4"
}

start "${PICS}a.bmp"
wait_window "$(main_window a 1 542 424)" \
  || fail "no window on a.bmp at its size: $($DRIVE windows 2>&1 | tr '\t\n' ' |') $(tail -n 5 "$WORK/viewer.log")"
grep -q libQt6WaylandClient "/proc/$VIEWER_PID/maps" \
  || fail "the viewer does not run on Qt's Wayland platform"

$DRIVE press "push button" "次の画像を表示" || fail "no next-image button"
wait_window "$(main_window b 2 542 424)" || fail "Next did not show b.bmp: $LINE"

$DRIVE press "push button" "フルスクリーン表示" || fail "no full-screen button"
wait_window "$(main_window b 2 1280 800)" || fail "full screen does not cover the output: $($DRIVE windows | head -n 1)"
$DRIVE press "push button" "フルスクリーン表示" || fail "no full-screen button in full screen"
wait_window "$(main_window b 2 542 424)" || fail "leaving full screen does not give the window's size back: $($DRIVE windows | head -n 1)"

$DRIVE press "menu item" "オプション(O)" || fail "no options menu item"
wait_window $'^dialog\tオプション\t' || fail "the options dialog did not open"
$DRIVE press "push button" "OK" "オプション" || fail "no OK in the options dialog"
for _ in $(seq 100); do
  $DRIVE windows | grep -q $'^dialog\tオプション' || break
  sleep 0.1
done
$DRIVE windows | grep -q $'^dialog\tオプション' && fail "the options dialog did not close"

# The wallpaper: no desktop setter here and no root window anybody sees.
$DRIVE press "menu item" "壁紙にする" || fail "no wallpaper menu item"
wait_window $'^dialog\t' || fail "no wallpaper dialog"
WALLPAPER_DIALOG=$(cut -f 2 <<<"$LINE")
$DRIVE press "push button" "OK" "$WALLPAPER_DIALOG" || fail "no OK in the wallpaper dialog ($WALLPAPER_DIALOG)"
for _ in $(seq 50); do
  /usr/bin/python3 "$(dirname "$0")/a11y_texts.py" > "$WORK/texts"
  grep -q "このデスクトップの壁紙はここからは設定できません。" "$WORK/texts" && break
  sleep 0.2
done
grep -q "このデスクトップの壁紙はここからは設定できません。" "$WORK/texts" \
  || fail "no message that the wallpaper cannot be set: $($DRIVE windows | tr '\t\n' ' |')"
wait_window $'^alert message\tError\t' || fail "the message is no box of its own: $($DRIVE windows | tr '\t\n' ' |')"
$DRIVE press "push button" "OK" "Error" || fail "the message has no OK"
for _ in $(seq 100); do
  $DRIVE windows | grep -q $'^dialog\t' || break
  sleep 0.1
done
$DRIVE windows | grep -q $'^dialog\t' && fail "a dialog stayed open: $($DRIVE windows | tr '\t\n' ' |')"

$DRIVE press "menu item" "終了(X)" || fail "no exit menu item"
wait_end "exit"
[[ $END_STATUS -eq 0 ]] || fail "the viewer ended with status $END_STATUS: $(tail -n 5 "$WORK/viewer.log")"
window_value() { sed -n '/^\[Window\]/,/^\[/p' "$INI" | sed -n "s/^$1=//p" | head -n 1; }
[[ "$(window_value Left),$(window_value Top)" == "100,50" ]] \
  || fail "the stored position was not kept: $(sed -n '/^\[Window\]/,/^\[/p' "$INI" | tr '\n' ' ')"
[[ $(( $(window_value Right) - $(window_value Left) )) -eq 542 && $(window_value State) == 0 ]] \
  || fail "the window's size and state were not saved: $(sed -n '/^\[Window\]/,/^\[/p' "$INI" | tr '\n' ' ')"

# With an X server beside the compositor (where Xwayland would be), the
# viewer still never connects to it: no monitor profile read from its root
# window, nothing drawn on it.
start_x
strace -f -qq -e trace=connect -o "$WORK/connects" "$WORK/bin/zorvin" "${PICS}c.bmp" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!
wait_window "$(main_window c 3 542 424)" || fail "no window on c.bmp beside an X server: $($DRIVE windows 2>&1 | tr '\t\n' ' |')"
$DRIVE press "menu item" "終了(X)" || fail "no exit menu item at the second start"
wait_end "exit beside an X server"
grep -q 'zorvin-wayland' "$WORK/connects" || fail "no connection to the compositor seen: $(head -n 5 "$WORK/connects")"
! grep -q 'X11-unix' "$WORK/connects" || fail "the viewer connected to the X server: $(grep 'X11-unix' "$WORK/connects" | head -n 2)"

echo "PASS: on Wayland: shown, stepped, full screen and back, options, wallpaper refused honestly, settings saved, no X connection"
