// Reduction of a 3000 × 2000 RGB32 picture to 1620 × 1080 (the fit into a
// 1920 × 1080 screen): our quality filter against QImage::scaled with
// Qt::SmoothTransformation on the same picture in the same run, our speed
// filter, and a plain memcpy of the source picture (the memory-bandwidth
// floor). Prints the ratios at the end.
//
// A QGuiApplication (offscreen) is created first so Qt's smooth scaling gets
// its thread pool, as it has inside the viewer.

#include <benchmark/benchmark.h>

#include "BenchSetup.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "display/uImageUtils.h"

namespace {

// The height limits the fit: 1080 / 2000 = 0.54, and 3000 x 0.54 = 1620, so the target keeps the
// source's 3:2 ratio.
constexpr int Width = 3000;
constexpr int Height = 2000;
constexpr int TargetWidth = 1620;
constexpr int TargetHeight = 1080;

// Filled in main before any benchmark runs, so every benchmark reads the same bytes and none of
// them times building the picture.
QImage g_picture;

void BM_MemcpySource(benchmark::State& state)
{
    const size_t bytes = size_t(g_picture.sizeInBytes());
    // Filling the destination with 1 writes every byte before timing starts, so the timed copies
    // do not pay for first touches of fresh memory.
    std::vector<unsigned char> copy(bytes, 1);
    for (auto _ : state) {
        std::memcpy(copy.data(), g_picture.constBits(), bytes);
        // Together with ClobberMemory, this keeps the compiler from dropping the copy, whose
        // result is never read.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
// Wall clock is reported, and process CPU time over all threads is measured as well. Both reach
// the reporter that main reads.
BENCHMARK(BM_MemcpySource)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_QtSmooth(benchmark::State& state)
{
    for (auto _ : state) {
        // IgnoreAspectRatio asks for exactly 1620 x 1080, the same size StretchBitmap is given.
        // The ratio already matches, so nothing is distorted.
        QImage out = g_picture.scaled(TargetWidth, TargetHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QtSmooth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_OursQuality(benchmark::State& state)
{
    for (auto _ : state) {
        QImage out = StretchBitmap(g_picture, TargetWidth, TargetHeight, HALFTONE);
        // A null result is flagged as an error, so a reduction that failed is not reported as a
        // fast one.
        if (out.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_OursQuality)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_OursSpeed(benchmark::State& state)
{
    for (auto _ : state) {
        QImage out = StretchBitmap(g_picture, TargetWidth, TargetHeight, COLORONCOLOR);
        if (out.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_OursSpeed)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_QtFast(benchmark::State& state)
{
    for (auto _ : state) {
        QImage out = g_picture.scaled(TargetWidth, TargetHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_QtFast)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Largest channel difference from the exact area average (in double).
int WorstFromExactMean(const QImage& source, const QImage& out)
{
    // Source pixels per output pixel in each direction. Here both are 3000 / 1620 = 2000 / 1080 ≈
    // 1.852.
    const double fx = double(source.width()) / out.width();
    const double fy = double(source.height()) / out.height();
    int worst = 0;
    for (int i = 0; i < out.height(); ++i) {
        // Output row i covers the source span [i x fy, (i + 1) x fy). For i = 1 that is [1.852,
        // 3.704), which weights rows 1, 2 and 3 by 0.148, 1 and 0.704.
        const double y0 = i * fy, y1 = (i + 1) * fy;
        for (int j = 0; j < out.width(); ++j) {
            const double x0 = j * fx, x1 = (j + 1) * fx;
            double sum[4] = {0, 0, 0, 0};
            // The height check keeps a span whose end rounds past the last row from reading
            // outside the picture.
            for (int y = int(y0); y < y1 && y < source.height(); ++y) {
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                const auto* row = reinterpret_cast<const uint32_t*>(source.constScanLine(y));
                for (int x = int(x0); x < x1 && x < source.width(); ++x) {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    // c walks the four bytes of the 32-bit pixel from the low byte up, and each
                    // byte is averaged on its own.
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w * ((row[x] >> (8 * c)) & 255);
                }
            }
            const uint32_t got = reinterpret_cast<const uint32_t*>(out.constScanLine(i))[j];
            for (int c = 0; c < 4; ++c) {
                // The weights of one span add up to fx x fy, so this division gives the mean.
                // Adding 0.5 before floor rounds to the nearest value, with halves going up.
                const int exact = int(std::floor(sum[c] / (fx * fy) + 0.5));
                // worst keeps the largest absolute difference over every channel of every output
                // pixel. A result of 0 means every value matches the rounded exact mean.
                worst = std::max(worst, std::abs(int((got >> (8 * c)) & 255) - exact));
            }
        }
    }
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program's name, which leaves the benchmark flags in argc and argv for
    // benchmark::Initialize.
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    g_picture = BenchSetup::PhotoLikePicture(Width, Height);
    benchmark::Initialize(&argc, argv);
    BenchSetup::TTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall clock is what the user waits for; the process's CPU time (all
    // threads, Qt's pool included) is steadier when other work shares the
    // machine.
    for (const auto* clock : {&reporter.times, &reporter.cpuTimes}) {
        // Looks up a benchmark's time by name and gives 0.0 when it did not run, for example when
        // a filter left it out. The checks below then skip any ratio that would use it.
        auto t = [&](const char* name) { auto it = clock->find(name); return it == clock->end() ? 0.0 : it->second; };
        const double memcpyTime = t("BM_MemcpySource");
        const double qt = t("BM_QtSmooth");
        const double quality = t("BM_OursQuality");
        const double speed = t("BM_OursSpeed");
        const double qtFast = t("BM_QtFast");
        std::printf("%s:\n", clock == &reporter.times ? "wall clock" : "process CPU time");
        if (qt > 0 && quality > 0)
            std::printf("  quality mode / Qt smooth: %.2f (target at most 0.67)\n", quality / qt);
        if (memcpyTime > 0 && quality > 0)
            std::printf("  quality mode / memcpy of the source: %.2f\n", quality / memcpyTime);
        if (memcpyTime > 0 && speed > 0)
            std::printf("  speed mode / memcpy of the source: %.2f\n", speed / memcpyTime);
        if (qtFast > 0 && speed > 0)
            std::printf("  speed mode / Qt fast: %.2f\n", speed / qtFast);
    }
    // One more reduction each way, outside any timing, measures accuracy rather than speed.
    const QImage ours = StretchBitmap(g_picture, TargetWidth, TargetHeight, HALFTONE);
    const QImage qt = g_picture.scaled(TargetWidth, TargetHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::printf("largest channel difference from the exact area average: ours %d, Qt smooth %d\n",
                WorstFromExactMean(g_picture, ours), WorstFromExactMean(g_picture, qt));
    benchmark::Shutdown();
    return 0;
}
