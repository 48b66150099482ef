// The JPEG reader against libjpeg-turbo's own djpeg on the same file, in the
// same run: a 6000 x 4000 photographic JPEG decoded for a 1920 x 1080 screen
// (one half, 3000 x 2000). Our reader opens the file, copies it into memory,
// decodes straight into the picture's rows and closes the file; djpeg runs as
// `djpeg -scale 1/2 -outfile /dev/null FILE`, process start included.
// Target: ours at most 1.10 x djpeg (bench/jpeg_vs_djpeg.sh prints the ratio).
//
// The picture (ImageMagick plasma with noise, cjpeg -quality 90) is made once
// and kept beside the executable, or taken from $ZORVIN_BENCH_JPEG.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "BenchSetup.h"
#include "decode/LoadSlot.h"

namespace {

QString PhotoPath;

void JpegLoadSlotHalfScale(benchmark::State& state)
{
    for (auto _ : state) {
        TBufImage slot;
        TDecodeParams params;
        params.ScreenSize = QSize(1920, 1080);
        LoadSlot(&slot, PhotoPath, params);
        if (slot.Bitmap.size() != QSize(3000, 2000)) {
            state.SkipWithError("the reader did not give 3000 x 2000");
            break;
        }
        benchmark::DoNotOptimize(slot.Bitmap.constBits());
    }
}

void DjpegHalfScale(benchmark::State& state)
{
    const QByteArray path = PhotoPath.toLocal8Bit();
    const std::vector<const char*> args = {"djpeg", "-scale", "1/2", "-outfile", "/dev/null", path.constData(),
                                           nullptr};
    // The child's CPU time, from wait4, compares with our reader's CPU time
    // when other work shares the machine and wall-clock times scatter.
    double childCpuMs = 0;
    for (auto _ : state) {
        if (!BenchSetup::SpawnAndWait(args, false, &childCpuMs)) {
            state.SkipWithError("djpeg failed");
            break;
        }
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(childCpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(JpegLoadSlotHalfScale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DjpegHalfScale)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PhotoPath = qEnvironmentVariable("ZORVIN_BENCH_JPEG");
    if (PhotoPath.isEmpty())
        PhotoPath = BenchSetup::PhotoJpeg(QCoreApplication::applicationDirPath());
    if (PhotoPath.isEmpty()) {
        fprintf(stderr, "cannot make the 6000 x 4000 test photo (needs convert and cjpeg)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
