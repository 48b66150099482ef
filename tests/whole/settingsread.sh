#!/usr/bin/env bash
# Whole-program test of the start's reading of Zorvin.ini: the file is opened
# for reading once before the first picture's caption shows, and what it says
# reaches the single-instance check, the head start and the window (the
# caption follows the format stored there). System calls are watched with
# strace.
# Usage: settingsread.sh <path of the built zorvin binary>
BINARY=${1:?usage: settingsread.sh <zorvin binary>}
NAME=settingsread
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
PICS="$WORK/pictures/"
command -v strace >/dev/null || fail "strace is missing (scripts/deps.sh installs it)"
make_three_pictures
start_x

printf '[Option]\nMultiProcess=0\nCaptionFormat=<name> #<idx>\nBackColor=255\n' > "$INI"
strace -f -qq -e trace=openat,open -o "$WORK/calls" "$WORK/bin/zorvin" "${PICS}a.bmp" >>"$WORK/viewer.log" 2>&1 &
STRACE_PID=$!
# The viewer is strace's child; ending it (here or at the clean-up) ends strace.
for _ in $(seq 100); do
  VIEWER_PID=$(pgrep -P "$STRACE_PID" | head -n 1)
  [[ -n "$VIEWER_PID" ]] && break
  sleep 0.1
done
[[ -n "$VIEWER_PID" ]] || fail "the viewer did not start under strace"
WID=$(wait_title "a\\.bmp #1 - Zorvin Lite")
[[ -n "$WID" ]] || fail "no window with the stored caption format: $(cat "$WORK/viewer.log")"
READS=$(grep -c 'Zorvin\.ini", O_RDONLY' "$WORK/calls")
[[ "$READS" == 1 ]] || fail "Zorvin.ini read $READS times before the first caption: $(grep 'Zorvin\.ini' "$WORK/calls")"
kill "$VIEWER_PID"
wait "$STRACE_PID" 2>/dev/null
VIEWER_PID=""

echo "PASS: Zorvin.ini read once at the start, its caption format shown"
