#!/usr/bin/env bash
# Whole-program test of another language: with the English file beside the
# program and Language=1033, the program speaks English from its start (the
# box for an unsupported file), the language survives the exit, and the next
# start shows every text in English, the commands' too.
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

# The next start reads English from the settings for every text, the
# commands' included: menu items, toolbar buttons and their hints, read
# through accessibility on a session bus of the test's own.
BUS=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$BUS")
BUS_PID=$(sed -n 2p <<<"$BUS")
trap 'kill "$BUS_PID" 2>/dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start
[[ -n "$(wait_title 'Zorvin Lite')" ]] || fail "no window at the next start: $(cat "$WORK/viewer.log")"
/usr/bin/python3 "$(dirname "$0")/a11y_texts.py" >"$WORK/texts" || fail "cannot read the window's texts"
for line in $'menu item\tFile\t' $'menu item\tExit\t' $'menu item\tOpen...\t' $'menu item\tLanguage\t' \
            $'push button\tNext Image\tNext image' $'push button\tZoom In\tZoom in'; do
  grep -qxF "$line" "$WORK/texts" || fail "no '${line//$'\t'/ | }' at the next start: $(tr '\n\t' '; ' <"$WORK/texts")"
done
# Kana or kanji anywhere but in the language menu's own name of Japanese.
JAPANESE=$(grep -vF $'\t日本語\t' "$WORK/texts" | LC_ALL=C.UTF-8 grep -P '[\x{3040}-\x{30FF}\x{4E00}-\x{9FFF}]')
[[ -z "$JAPANESE" ]] || fail "Japanese left at the next start: $(head -n 3 <<<"$JAPANESE")"
stop

echo "PASS: English from the start, kept at exit, every text English at the next start"
