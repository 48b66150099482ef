# Shared set-up of the whole-program tests; source it after setting NAME and
# BINARY. It makes a work folder with a copy of the binary (so its Zorvin.ini
# is the test's own), a private runtime and config folder, cleans up on exit,
# and start_x starts Xvfb on a free display.
# KEEP_WORK=1 keeps the work folder, to look at after a failure.
set -u

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-$NAME.XXXXXX")
XVFB_PID=""
VIEWER_PID=""

cleanup() {
  [[ -n "$VIEWER_PID" ]] && kill "$VIEWER_PID" 2>/dev/null && wait "$VIEWER_PID" 2>/dev/null
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n "${KEEP_WORK:-}" ]] || rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir -p "$WORK/bin" "$WORK/run" "$WORK/config" "$WORK/pictures"
chmod 700 "$WORK/run"
cp "$BINARY" "$WORK/bin/zorvin"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config"
unset QT_QPA_PLATFORM

# Xvfb picks a free display itself and writes its number to fd 3. The
# screen is 1024x768x24 unless $1 gives another.
start_x() {
  # -noreset: a server left without clients between two starts would reset
  # and refuse connections for a moment.
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$WORK/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [[ -s "$WORK/display" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
  done
  [[ -s "$WORK/display" ]] || fail "Xvfb gave no display"
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}

# Starts the viewer with the arguments given, its output in viewer.log.
start() {
  "$WORK/bin/zorvin" "$@" >>"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
}

# Waits (at most $2 seconds, 30 by default: a bound for a hang) for the
# viewer's own end, killing it and failing with "$1" when it does not come;
# its exit status in END_STATUS.
wait_end() {
  for _ in $(seq $((${2:-30} * 10))); do
    kill -0 "$VIEWER_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$VIEWER_PID" 2>/dev/null; then
    kill -KILL "$VIEWER_PID"
    fail "$1: the program did not end"
  fi
  END_STATUS=0
  { wait "$VIEWER_PID"; } 2>/dev/null || END_STATUS=$?
  VIEWER_PID=""
}

# Ends it as a logout would (SIGTERM: the settings are written).
stop() {
  kill "$VIEWER_PID" 2>/dev/null
  wait "$VIEWER_PID" 2>/dev/null
  VIEWER_PID=""
}

# Three 200 x 150 BMPs, a (red), b (green) and c (blue), in $WORK/pictures.
make_three_pictures() {
  /usr/bin/python3 - "$WORK" <<'PY' || fail "cannot make the images"
import sys
from PIL import Image
work = sys.argv[1]
for name, colour in (("a", (200, 30, 30)), ("b", (30, 200, 30)), ("c", (30, 30, 200))):
    Image.new("RGB", (200, 150), colour).save(work + "/pictures/" + name + ".bmp")
PY
}

# Waits for a window whose whole title is $1 (a regular expression).
wait_title() {
  timeout 20 xdotool search --sync --name "^$1\$" | head -n 1
}

# $1 with the characters that mean something in a regular expression escaped.
regex_quote() {
  printf '%s' "$1" | sed 's/[.[\*^$]/\\&/g'
}

# The screen pixel at the centre of window $1, as "R,G,B".
centre_colour() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null \
    | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n 1
}

# Whether "R,G,B" ($1) lies within TOL ($5, default 12: JPEG rounding) of
# the colour R G B ($2 $3 $4).
near() {
  local r g b t=${5:-12}
  IFS=, read -r r g b <<<"$1"
  [[ -n "$r" ]] && (( r - $2 < t && $2 - r < t && g - $3 < t && $3 - g < t \
                      && b - $4 < t && $4 - b < t ))
}

# Waits until the centre of window $1 shows about the colour R G B ($2 $3
# $4), within TOL ($5, default 12).
wait_near() {
  for _ in $(seq 50); do
    near "$(centre_colour "$1")" "$2" "$3" "$4" "${5:-12}" && return 0
    sleep 0.1
  done
  return 1
}

# Waits until some pixel of the centre column of window $1 shows about the
# colour R G B: a picture much wider than high, fitted, is a thin band in
# the middle of the image area, which lies below the window's centre.
wait_band() {
  for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "1x${HEIGHT}+$((X + WIDTH / 2))+${Y}" -depth 8 txt:- 2>/dev/null \
      | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' > "$WORK/column"
    while read -r colour; do
      near "$colour" "$2" "$3" "$4" && return 0
    done < "$WORK/column"
    sleep 0.1
  done
  return 1
}
