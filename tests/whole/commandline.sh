#!/usr/bin/env bash
# Whole-program test of the command line's own requests: --help (and -h) and
# --version print their text and end with 0 without a window, also while
# another viewer runs; an entry of the working folder named like an option
# is opened instead.
# Usage: commandline.sh <path of the built zorvin binary>
BINARY=${1:?usage: commandline.sh <zorvin binary>}
NAME=commandline
. "$(dirname "$0")/lib.sh"
start_x

# run ARGS...: the viewer's output in $WORK/out; its exit code.
run() {
  timeout 20 "$WORK/bin/zorvin" "$@" >"$WORK/out" 2>"$WORK/err"
}

check_help() {
  run "$1"; code=$?
  (( code == 0 )) || fail "$1 ended with $code: $(cat "$WORK/err")"
  for text in 'Usage: zorvin \[PATH\]' '--version' 'Zorvin\.ini' 'XDG_CONFIG_HOME' '~/\.config/zorvin/' \
              'XDG_RUNTIME_DIR' 'QT_QPA_PLATFORM'; do
    grep -q -e "$text" "$WORK/out" || fail "$1 does not tell '$text': $(cat "$WORK/out")"
  done
}

for pass in alone beside-a-viewer; do
  check_help --help
  check_help -h
  run --version; code=$?
  (( code == 0 )) || fail "--version ended with $code: $(cat "$WORK/err")"
  grep -qx 'Zorvin Lite ver\.[0-9]*\.[0-9]*' "$WORK/out" || fail "--version printed: $(cat "$WORK/out")"
  if [[ $pass == alone ]]; then
    [[ -z "$(xdotool search --name 'Zorvin Lite' 2>/dev/null)" ]] || fail "a window opened"
    # A running viewer must not be handed the options either.
    start
    VIEWER=$(wait_title 'Zorvin Lite')
    [[ -n "$VIEWER" ]] || fail "no empty viewer: $(cat "$WORK/viewer.log")"
  fi
done
[[ "$(xdotool getwindowname "$VIEWER")" == "Zorvin Lite" ]] || fail "the viewer was handed an option"
stop

# A folder named --version in the working folder is a start path.
make_three_pictures
mkdir -p "$WORK/here/--version"
mv "$WORK/pictures/a.bmp" "$WORK/here/--version/"
cd "$WORK/here" || fail "no working folder"
start --version
[[ -n "$(wait_title "$(regex_quote "$WORK/here/--version/")a\\.bmp  \\[1/1\\] 100% - Zorvin Lite")" ]] \
  || fail "the folder --version was not opened: $(cat "$WORK/viewer.log") $(xdotool search --name '.*' getwindowname %@ 2>/dev/null | tr '\n' '|')"
grep -q 'Zorvin Lite ver' "$WORK/viewer.log" && fail "the version was printed although --version is a folder"

echo "PASS: --help, -h and --version answer and end; an entry named like an option opens"
