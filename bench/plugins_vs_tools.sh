#!/usr/bin/env bash
# bench/plugins_vs_tools.sh [REPETITIONS]: builds the benchmarks and compares
# our PNG, WebP and HEIC plug-ins (with the reader's conversion) against
# pngtopnm, dwebp and heif-convert on the same 24-megapixel photo, alternately
# repeated in one run; prints the medians and their ratios. Target: <= 1.15.
set -euo pipefail
cd "$(dirname "$0")/.."
REPS=${1:-5}
BUILD=build-plugin-bench
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_BENCH=ON -DZORVIN_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target plugin_bench -- -j2 >/dev/null
"$BUILD/bench/plugin_bench" --benchmark_repetitions="$REPS" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$BUILD/plugin_bench.json"
/usr/bin/python3 - "$BUILD/plugin_bench.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].replace("/process_time", "").replace("/real_time", ""): r for r in runs if r.get("aggregate_name") == "median"}
for ext, tool in (("png", "pngtopnm"), ("webp", "dwebp -ppm"), ("heic", "heif-convert")):
    ours, ref = median["Plugin/" + ext], median["Tool/" + ext]
    print(f"{ext}: plug-in {ours['real_time']:.0f} ms (cpu {ours['cpu_time']:.0f}), "
          f"{tool} {ref['real_time']:.0f} ms (cpu {ref['child_cpu_ms']:.0f}); "
          f"ratio wall {ours['real_time'] / ref['real_time']:.3f}, "
          f"cpu {ours['cpu_time'] / ref['child_cpu_ms']:.3f} (target <= 1.15)")
PY
