#!/usr/bin/env bash
# Time to first pixel opening a folder of 20,000 small JPEGs in the date
# order, with Option/DateTaken off and on, alternately, measured from outside
# with ../shared/bench's sampler (ttfp run) under Xvfb. With DateTaken on the
# first picture comes in the order of the file times and the dates are read
# after it, so the goal is: the median with it on within 10 % of the median
# with it off.
# KEY=NaturalOrder SORT=0 measures the number-aware name order the same way
# (the marker is the first file in the name order too).
# Usage: bench/date_taken_folder.sh path/to/zorvin [RUNS] [FILES]
set -u
KEY=${KEY:-DateTaken}
SORT=${SORT:-2}
ZORVIN=$(realpath "${1:?usage: date_taken_folder.sh path/to/zorvin [RUNS] [FILES]}")
RUNS=${2:-5}
FILES=${3:-20000}
here=$(cd "$(dirname "$0")" && pwd)
SHARED=${SHARED_BENCH:-$here/../../shared/bench}
. "$SHARED/lib.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zorvin-datebench.XXXXXX")
XVFB_PID=""
cleanup() {
  stop_pid "$XVFB_PID"
  rm -rf "$WORK"
}
trap cleanup EXIT

build_ttfp "$SHARED" "$WORK/ttfp" || exit 1
mkdir -p "$WORK/bin" "$WORK/run" "$WORK/pics"
chmod 700 "$WORK/run"
cp "$ZORVIN" "$WORK/bin/zorvin"
export XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/config"
unset QT_QPA_PLATFORM

# FILES 64 x 48 JPEGs with dates taken over a year, their file times in
# another order; the oldest file (the first in both orders until the dates
# are in) is a larger magenta picture that the sampler looks for.
echo "making $FILES pictures" >&2
/usr/bin/python3 - "$WORK/pics" "$FILES" <<'PY' || exit 1
import io, os, sys, random
from PIL import Image
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(26)
small = io.BytesIO()
Image.new("RGB", (64, 48), (40, 90, 160)).save(small, "JPEG", quality=85)
body = small.getvalue()
def with_date(data, date):
    exif = Image.Exif()
    exif[0x8769] = {0x9003: date}
    block = exif.tobytes()  # "Exif\0\0" and the TIFF structure
    return data[:2] + b"\xff\xe1" + (len(block) + 2).to_bytes(2, "big") + block + data[2:]
for i in range(count):
    day, second = rng.randrange(365), rng.randrange(86400)
    date = "2023:%02d:%02d %02d:%02d:%02d" % (1 + day // 31 % 12, 1 + day % 28, second // 3600, second // 60 % 60, second % 60)
    path = "%s/p%05d.jpg" % (folder, i)
    open(path, "wb").write(with_date(body, date))
    os.utime(path, (1_600_000_000 + i, 1_600_000_000 + rng.randrange(10_000_000)))
marker = io.BytesIO()
Image.new("RGB", (320, 240), (255, 0, 255)).save(marker, "JPEG", quality=95)
path = folder + "/first.jpg"
open(path, "wb").write(with_date(marker.getvalue(), "2023:06:15 12:00:00"))
os.utime(path, (1_500_000_000, 1_500_000_000))
PY

start_xvfb || exit 1

one_run() { # 0 or 1 for the setting KEY
  printf '[Option]\nSortOrder=%s\n%s=%s\n' "$SORT" "$KEY" "$1" > "$WORK/bin/Zorvin.ini"
  "$WORK/ttfp" run -n 5000 -T 60000 -c 255,0,255 -- "$WORK/bin/zorvin" "$WORK/pics" 2>>"$WORK/viewer.log" \
    | sed -n 's/.*ms=\([0-9]*\).*/\1/p'
}

: > "$WORK/off.ms"
: > "$WORK/on.ms"
for r in $(seq 0 "$RUNS"); do  # run 0 warms the caches and is not counted
  for setting in 0 1; do
    ms=$(one_run "$setting")
    name=$([[ $setting == 1 ]] && echo on || echo off)
    [[ $r -gt 0 && -n "$ms" ]] && echo "$ms" >> "$WORK/$name.ms"
    echo "run $r $KEY=$setting: ${ms:-none} ms" >&2
  done
done

median() { sort -n "$1" | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "none"}'; }
off=$(median "$WORK/off.ms")
on=$(median "$WORK/on.ms")
echo "$KEY  runs  median (ms, start to the first picture on screen, $FILES files)"
printf 'off        %4d  %6s\n' "$(wc -l < "$WORK/off.ms")" "$off"
printf 'on         %4d  %6s\n' "$(wc -l < "$WORK/on.ms")" "$on"
if [[ "$off" != none && "$on" != none ]]; then
  echo "on / off: $(awk -v a="$on" -v b="$off" 'BEGIN {printf "%.3f", a / b}') (goal: at most 1.10)"
fi
