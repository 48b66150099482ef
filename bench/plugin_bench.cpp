// Our format plug-ins against each format's own command-line decoder on the
// same 6000 x 4000 (24-megapixel) photo, in the same run: the plug-in reader
// (file read, plug-in decode, conversion into the picture) against
// `pngtopnm FILE >/dev/null`, `dwebp -ppm FILE -o /dev/null` and
// `heif-convert FILE OUT.y4m` (libheif's tool cannot write to /dev/null; y4m
// is its cheapest output), process start included; AVIF and JPEG XL alone.
// Target: ours at most 1.15 x the tool (bench/plugins_vs_tools.sh prints the
// ratios).
//
// The photos (ImageMagick plasma with noise, then the format's encoder) are
// made once and kept beside the executable.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "BenchSetup.h"
#include "decode/SPIs.h"
#include "decode/LoadSlot.h"

namespace {

QString Folder;
TSPIs* Plugins = nullptr;
constexpr int ToolTimeout = 1800000;  // ms

QString Photo(const QString& ext)
{
    const QString png = Folder + "/photo-6000x4000.png";
    const QString out = Folder + "/photo-6000x4000." + ext;
    if (QFileInfo::exists(out))
        return out;
    const QString ppm = BenchSetup::PhotoPpm(Folder);
    if (ppm.isEmpty())
        return QString();
    if (!QFileInfo::exists(png) && !BenchSetup::RunTool("convert", {ppm, png}, ToolTimeout))
        return QString();
    bool made = true;
    if (ext == "webp")
        made = BenchSetup::RunTool("cwebp", {"-quiet", "-q", "90", png, "-o", out}, ToolTimeout);
    else if (ext == "heic")
        made = BenchSetup::RunTool("heif-enc", {"-q", "90", png, "-o", out}, ToolTimeout);
    else if (ext == "avif")
        made = BenchSetup::RunTool("avifenc", {"-s", "8", "-j", "2", png, out}, ToolTimeout);
    else if (ext == "jxl")
        made = BenchSetup::RunTool("cjxl", {"-d", "1", "-e", "3", png, out}, ToolTimeout);
    return made ? out : QString();
}

void PluginReader(benchmark::State& state, const QString& ext)
{
    const QString path = Photo(ext);
    const TPluginExtensions extensions({"." + ext});
    TDecodeParams params;
    params.SusieExtensions = &extensions;
    params.Plugins = Plugins;
    for (auto _ : state) {
        TBufImage slot;
        LoadSlot(&slot, path, params);
        if (slot.Bitmap.size() != QSize(6000, 4000)) {
            state.SkipWithError("the plug-in did not give 6000 x 4000");
            break;
        }
        benchmark::DoNotOptimize(slot.Bitmap.constBits());
    }
}

// Runs the tool with its output to /dev/null; the child's CPU time is kept
// as a counter.
void Tool(benchmark::State& state, const QString& ext)
{
    const QByteArray path = Photo(ext).toLocal8Bit();
    const QByteArray y4m = (Folder + "/out.y4m").toLocal8Bit();
    std::vector<const char*> args;
    if (ext == "png")
        args = {"pngtopnm", path.constData()};
    else if (ext == "webp")
        args = {"dwebp", "-quiet", "-ppm", path.constData(), "-o", "/dev/null"};
    else
        args = {"heif-convert", path.constData(), y4m.constData()};
    args.push_back(nullptr);
    double childCpuMs = 0;
    for (auto _ : state) {
        if (!BenchSetup::SpawnAndWait(args, true, &childCpuMs)) {
            state.SkipWithError("the tool failed");
            break;
        }
    }
    state.counters["child_cpu_ms"] = benchmark::Counter(childCpuMs, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Folder = QCoreApplication::applicationDirPath();
    TSPIs plugins;
    plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
    Plugins = &plugins;
    // AVIF and JPEG XL: ours alone (ZORVIN_SPI_THREADS=1 against the
    // default shows what the decoding threads bring).
    for (const char* ext : {"png", "webp", "heic", "avif", "jxl"}) {
        if (Photo(ext).isEmpty()) {
            fprintf(stderr, "cannot make the 6000 x 4000 %s photo\n", ext);
            return 1;
        }
        const QString e = QString::fromLatin1(ext);
        // CPU of every thread: the codecs decode on several.
        benchmark::RegisterBenchmark((std::string("Plugin/") + ext).c_str(), PluginReader, e)
            ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
        if (e == "avif" || e == "jxl")
            continue;
        benchmark::RegisterBenchmark((std::string("Tool/") + ext).c_str(), Tool, e)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
