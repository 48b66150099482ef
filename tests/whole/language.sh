#!/usr/bin/env bash
# Whole-program test of another language: with the English file beside the
# program and Language=1033, the program speaks English from its start (the
# box for an unsupported file), and the language survives the exit.
# Usage: language.sh <path of the built zorvin binary>
BINARY=${1:?usage: language.sh <zorvin binary>}
NAME=language
. "$(dirname "$0")/lib.sh"
INI="$WORK/bin/Zorvin.ini"
cp "$(dirname "$0")/../../lang/English.lng" "$WORK/bin/" || fail "no English.lng"
printf '[General]\nLanguage=1033\n' > "$INI"
printf 'plain text\n' > "$WORK/notes.txt"

start_x
"$WORK/bin/zorvin" "$WORK/notes.txt" >>"$WORK/viewer.log" 2>&1 &
VIEWER_PID=$!
BOX=$(timeout 20 xdotool search --sync --name '^Cannot Open File$' | head -n 1)
[[ -n "$BOX" ]] || fail "no English box for an unsupported file: $(xdotool search --name '.*' getwindowname %@ 2>/dev/null | tr '\n' '|')"
kill "$VIEWER_PID"; wait "$VIEWER_PID" 2>/dev/null; VIEWER_PID=""
grep -qx "Language=1033" "$INI" || fail "Language not kept: $(cat "$INI")"

echo "PASS: English from the start, kept at exit"
