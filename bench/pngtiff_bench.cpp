// The PNG and TIFF plug-ins alone: GetPicture on the file's bytes in memory,
// the picture's memory fresh each time as in the viewer. The pictures are
// the bench's 24-megapixel ones (make_images.sh: formats/big.png at zlib
// level 6, formats/big.tif in LZW with the horizontal predictor) from the
// folder ZORVIN_BENCH_IMAGES names, else the same made here from the bench
// photo and kept beside the executable.
//
//   build-bench/bench/pngtiff_bench --benchmark_repetitions=5
//
// The process CPU time beside the wall time shows how much of the work ran
// on the other core (the TIFF strips, the PNG's faulting in).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "BenchSetup.h"
#include "decode/SPIs.h"

namespace {

QString Folder;
TSPIs* Plugins = nullptr;
constexpr int ToolTimeout = 1800000;  // ms

QString Picture(const QString& ext)
{
    const QString given = qEnvironmentVariable("ZORVIN_BENCH_IMAGES");
    if (!given.isEmpty())
        return given + "/formats/big." + ext;
    const QString out = Folder + "/photo-6000x4000." + ext;
    if (QFileInfo::exists(out))
        return out;
    const QString ppm = BenchSetup::PhotoPpm(Folder);
    if (ppm.isEmpty())
        return QString();
    // As make_images.sh makes them.
    const QStringList options = ext == "tif" ? QStringList{"-compress", "LZW", "-define", "tiff:predictor=2"}
                                             : QStringList{};
    return BenchSetup::RunTool("convert", QStringList{ppm} + options + QStringList{out}, ToolTimeout) ? out : QString();
}

void Decode(benchmark::State& state, const QString& ext)
{
    QFile file(Picture(ext));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no picture");
        return;
    }
    const QByteArray bytes = file.readAll();
    const int index = Plugins->IndexOf(QStringLiteral(ZORVIN_SPI_DIR) + (ext == "tif" ? "tiff" : "png") + ".spi");
    auto* plugin = index >= 0 ? static_cast<TInSPI*>(Plugins->Items(index)) : nullptr;
    if (!plugin) {
        state.SkipWithError("no plug-in");
        return;
    }
    for (auto _ : state) {
        HLOCAL info = nullptr, bits = nullptr;
        if (plugin->GetPicture(bytes.constData(), bytes.size(), SPI_INPUT_MEMORY, &info, &bits, nullptr, 0)
            != SPI_SUCCESS) {
            state.SkipWithError("the plug-in failed");
            break;
        }
        benchmark::DoNotOptimize(LocalLock(bits));
        LocalUnlock(bits);
        LocalFree(info);
        LocalFree(bits);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Folder = QCoreApplication::applicationDirPath();
    TSPIs plugins;
    plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
    Plugins = &plugins;
    for (const char* ext : {"png", "tif"}) {
        benchmark::RegisterBenchmark((std::string("Plugin/") + ext).c_str(), Decode, QString::fromLatin1(ext))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
