#!/usr/bin/env bash
# bench/colour_vs_untagged.sh IMGDIR OUTDIR [PROFILE]: the cost of colour management
# seen from outside. The shared bench's first pixel and next-picture latency of our
# viewer on the bench pictures (IMGDIR, from make_images.sh) as they are and tagged
# with PROFILE (Adobe RGB by default), alternately, in one run. Needs a build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
IMG=$1 OUT=$2
PROFILE=${3:-/usr/share/color/icc/colord/AdobeRGB1998.icc}
BENCH=${BENCH:-../shared/bench}
PAIRS=${PAIRS:-2}
TAGGED=$OUT/tagged-pictures
mkdir -p "$OUT"
/usr/bin/python3 bench/tag_icc.py "$IMG" "$TAGGED" "$PROFILE"
export ZORVIN=${ZORVIN:-$PWD/build/zorvin} PHASES=${PHASES:-ttfp nav} RUNS=${RUNS:-4}
for ((p = 1; p <= PAIRS; p++)); do
  "$BENCH/run_bench.sh" "$IMG" "$OUT/untagged-$p" zorvin >/dev/null 2>&1
  "$BENCH/run_bench.sh" "$TAGGED" "$OUT/tagged-$p" zorvin >/dev/null 2>&1
done
for d in "$OUT"/untagged-* "$OUT"/tagged-*; do
  echo "## ${d##*/}"
  "$BENCH/summarize.sh" "$d"
done
