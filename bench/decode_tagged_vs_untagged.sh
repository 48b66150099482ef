#!/usr/bin/env bash
# bench/decode_tagged_vs_untagged.sh [REPETITIONS]: builds the benchmarks and runs
# bench/color_bench.cpp, repeated and interleaved; prints the medians, the
# cost of a tagged photo over an untagged one (target at the viewer's scale:
# <= 1.10) and the transform alternatives with their accuracy.
set -euo pipefail
cd "$(dirname "$0")/.."
REPS=${1:-9}
BUILD=build-color-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_BENCH=ON -DZORVIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target color_bench -- -j2 >/dev/null
"$BUILD/bench/color_bench" --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$BUILD/color_bench.json"
/usr/bin/python3 - "$BUILD/color_bench.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def name(run):
    return run["run_name"].replace("/process_time", "").replace("/real_time", "").replace("/iterations:2", "")
median = {name(r): r for r in runs if r.get("aggregate_name") == "median"}
for key, r in sorted(median.items()):
    extra = "".join(f", {k} {r[k]:.2f}" for k in ("max_error", "mean_error") if k in r)
    print(f"{key}: median wall {r['real_time']:.1f} {r['time_unit']}, cpu {r['cpu_time']:.1f}{extra}")
for scale in ("Half", "Full"):
    t, u = median[f"Tagged{scale}"], median[f"Untagged{scale}"]
    print(f"tagged / untagged at {scale.lower()} size: wall {t['real_time'] / u['real_time']:.3f}, "
          f"cpu {t['cpu_time'] / u['cpu_time']:.3f}" + (" (target <= 1.10)" if scale == "Half" else ""))
PY
