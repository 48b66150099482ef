// The overview's thumbnail of a 24-megapixel (6000 x 4000) picture, fitted
// into the 200 x 170 box (200 x 133), against the view's own quality
// reduction of the same picture to the same size in the same run. The
// overview makes it from the picture itself at and above 100 % (the worst
// case) and from the view's reduced copy in fit mode (here a 1620 x 1080
// copy, a 1920 x 1080 screen's fit). Prints the ratios and the times at the
// end: the thumbnail should cost at most 1.1 times the view's reduction and
// at most 15 ms.

#include <benchmark/benchmark.h>

#include "BenchSetup.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <map>
#include <string>

#include "display/OverviewThumbnail.h"
#include "display/uImageUtils.h"

namespace {

constexpr int Width = 6000;
constexpr int Height = 4000;
const QSize Box(200, 170);

QImage g_picture;
QImage g_display;      // the view's reduced copy in fit mode
QImage g_placeholder;  // the view's copy above 100 %
QSize g_size;

void Check(benchmark::State& state, const QImage& out)
{
    if (out.size() != g_size)
        state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(out.constBits());
}

void BM_ViewReduction(benchmark::State& state)
{
    for (auto _ : state)
        Check(state, StretchBitmap(g_picture, g_size.width(), g_size.height(), HALFTONE));
}
BENCHMARK(BM_ViewReduction)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ThumbnailFromPicture(benchmark::State& state)
{
    for (auto _ : state)
        Check(state, OverviewThumbnail::Make(g_picture, &g_placeholder, g_size, false));
}
BENCHMARK(BM_ThumbnailFromPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ThumbnailFromDisplay(benchmark::State& state)
{
    for (auto _ : state)
        Check(state, OverviewThumbnail::Make(g_picture, &g_display, g_size, false));
}
BENCHMARK(BM_ThumbnailFromDisplay)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ThumbnailFast(benchmark::State& state)
{
    for (auto _ : state)
        Check(state, OverviewThumbnail::Make(g_picture, &g_placeholder, g_size, true));
}
BENCHMARK(BM_ThumbnailFast)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    g_picture = BenchSetup::PhotoLikePicture(Width, Height);
    g_display = StretchBitmap(g_picture, 1620, 1080, HALFTONE);
    g_placeholder = QImage(1, 1, QImage::Format_RGB32);
    g_size = OverviewThumbnail::Size(g_picture.size(), Box);
    benchmark::Initialize(&argc, argv);
    BenchSetup::TTimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall clock is what the user waits for; the process's CPU time (all
    // threads) is steadier when other work shares the machine.
    for (const auto* clock : {&reporter.times, &reporter.cpuTimes}) {
        auto t = [&](const char* name) {
            const auto it = clock->find(name);
            return it == clock->end() ? 0.0 : it->second;
        };
        const double view = t("BM_ViewReduction");
        const double picture = t("BM_ThumbnailFromPicture");
        const double display = t("BM_ThumbnailFromDisplay");
        std::printf("%s:\n", clock == &reporter.times ? "wall clock" : "process CPU time");
        if (view > 0 && picture > 0)
            std::printf("  thumbnail from the picture / view reduction: %.2f (target at most 1.1), %.1f ms"
                        " (target at most 15)\n",
                        picture / view, picture);
        if (view > 0 && display > 0)
            std::printf("  thumbnail from the fit copy / view reduction: %.2f, %.2f ms\n", display / view, display);
    }
    benchmark::Shutdown();
    return 0;
}
