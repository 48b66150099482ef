// What colour management costs. A 6000 x 4000 photographic JPEG tagged with
// Adobe RGB against the same file untagged, both through DecodePicture with
// colour management on, as the viewer decodes them for a 1920 x 1080 screen
// (one half, 3000 x 2000) and at full size. Target: tagged at most 1.10 x
// untagged at the viewer's scale (bench/decode_tagged_vs_untagged.sh prints the
// ratios).
//
// A tagged JPEG is converted in bands on a second thread as it decodes
// (decode/BandConversion.h), so the tagged decode costs about one band more.
//
// Then the transform alone on 3000 x 2000 pixels, Adobe RGB to sRGB, with the
// flags the viewer uses (in place, alpha untouched) and the alternatives:
// high-resolution precalculation, copying alpha, no optimisation, and the
// viewer's transform (its matrix/shaper fast path for this pair) on one
// thread or two, and on 6000 x 4000 pixels on two threads as a plug-in's
// tagged picture is converted after its decode at full size. Each
// alternative's largest and mean difference per channel from an unoptimised
// floating-point conversion are reported as counters.
//
// The photo is made once and kept beside the executable, or taken from
// $ZORVIN_BENCH_JPEG.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "BenchSetup.h"
#include "decode/ColorTransform.h"
#include "decode/DecodePicture.h"

namespace {

QByteArray Untagged, Tagged, Adobe;

// The JPEG with the profile in one APP2 segment right after the start marker.
QByteArray WithProfile(const QByteArray& jpeg, const QByteArray& icc)
{
    const QByteArray data = QByteArray("ICC_PROFILE\0\1\1", 14) + icc;
    const int length = int(data.size()) + 2;
    return jpeg.left(2) + QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + data
         + jpeg.mid(2);
}

void Decode(benchmark::State& state, const QByteArray& bytes, QSize screen, QSize expected)
{
    TDecodeParams params;
    params.ManageColor = true;
    params.ScreenSize = screen;
    for (auto _ : state) {
        const TDecodeResult result = DecodePicture(bytes, TPictureKind::Jpeg, params);
        if (result.Picture.size() != expected) {
            state.SkipWithError("the decode did not give the expected size");
            break;
        }
        benchmark::DoNotOptimize(result.Picture.constBits());
    }
}

const QSize Screen(1920, 1080), Half(3000, 2000), Full(6000, 4000);

void UntaggedHalf(benchmark::State& state) { Decode(state, Untagged, Screen, Half); }
void TaggedHalf(benchmark::State& state) { Decode(state, Tagged, Screen, Half); }
void UntaggedFull(benchmark::State& state) { Decode(state, Untagged, Full, Full); }
void TaggedFull(benchmark::State& state) { Decode(state, Tagged, Full, Full); }

QImage Picture()
{
    static const QImage picture = BenchSetup::PhotoLikePicture(Half.width(), Half.height());
    return picture;
}

// Adobe RGB to sRGB by littleCMS in floating point, unoptimised: the values
// the 8-bit transforms are measured against.
const std::vector<float>& Reference()
{
    static const std::vector<float> reference = [] {
        const QImage picture = Picture();
        cmsHPROFILE from = cmsOpenProfileFromMem(Adobe.constData(), cmsUInt32Number(Adobe.size()));
        cmsHPROFILE to = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGR_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
        std::vector<float> out(size_t(picture.width()) * picture.height() * 3);
        cmsDoTransformLineStride(t, picture.constBits(), out.data(), cmsUInt32Number(picture.width()),
                                 cmsUInt32Number(picture.height()), cmsUInt32Number(picture.bytesPerLine()),
                                 cmsUInt32Number(picture.width() * 3 * sizeof(float)), 0, 0);
        cmsDeleteTransform(t);
        cmsCloseProfile(from);
        cmsCloseProfile(to);
        return out;
    }();
    return reference;
}

void CountError(benchmark::State& state, const QImage& converted)
{
    const std::vector<float>& reference = Reference();
    double most = 0, sum = 0;
    size_t i = 0;
    for (int y = 0; y < converted.height(); ++y) {
        const uchar* row = converted.constScanLine(y);
        for (int x = 0; x < converted.width(); ++x, i += 3)
            for (int c = 0; c < 3; ++c) {
                // Colours outside the output's gamut come out of range in
                // floating point; the 8-bit transforms clip them.
                const double wanted = std::clamp(double(reference[i + size_t(c)]), 0.0, 1.0) * 255.0;
                const double error = std::abs(row[4 * x + c] - wanted);
                most = std::max(most, error);
                sum += error;
            }
    }
    state.counters["max_error"] = most;
    state.counters["mean_error"] = sum / double(i);
}

void LittleCms(benchmark::State& state, cmsUInt32Number flags)
{
    cmsHPROFILE from = cmsOpenProfileFromMem(Adobe.constData(), cmsUInt32Number(Adobe.size()));
    cmsHPROFILE to = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t =
        cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, flags);
    QImage picture;
    for (auto _ : state) {
        state.PauseTiming();
        picture = Picture().copy();
        state.ResumeTiming();
        cmsDoTransformLineStride(t, picture.constBits(), picture.bits(), cmsUInt32Number(picture.width()),
                                 cmsUInt32Number(picture.height()), cmsUInt32Number(picture.bytesPerLine()),
                                 cmsUInt32Number(picture.bytesPerLine()), 0, 0);
    }
    CountError(state, picture);
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
}

void DefaultFlags(benchmark::State& state) { LittleCms(state, 0); }
void HighResPrecalc(benchmark::State& state) { LittleCms(state, cmsFLAGS_HIGHRESPRECALC); }
void NoOptimize(benchmark::State& state) { LittleCms(state, cmsFLAGS_NOOPTIMIZE); }
void CopyAlpha(benchmark::State& state) { LittleCms(state, cmsFLAGS_COPY_ALPHA); }

// The viewer's own transform, its rows on one thread or split over two.
void ViewerTransform(benchmark::State& state)
{
    TColorTransform::SetSplitPixels(state.range(0) ? 1 : 0);
    const auto transform = TColorTransform::Between(Adobe, {});
    QImage picture;
    for (auto _ : state) {
        state.PauseTiming();
        picture = Picture().copy();
        state.ResumeTiming();
        transform->Apply(picture);
    }
    CountError(state, picture);
    TColorTransform::SetSplitPixels(int64_t(1) << 20);
}

// A plug-in's 24-megapixel tagged picture, converted after its decode on the
// viewer's two threads.
void ViewerTransformFull(benchmark::State& state)
{
    static const QImage full = Picture().scaled(Full);
    const auto transform = TColorTransform::Between(Adobe, {});
    QImage picture;
    for (auto _ : state) {
        state.PauseTiming();
        picture = full.copy();
        state.ResumeTiming();
        transform->Apply(picture);
    }
}

// Making a transform, as on the first picture of each profile.
void MakeTransform(benchmark::State& state)
{
    cmsHPROFILE to = cmsCreate_sRGBProfile();
    for (auto _ : state) {
        cmsHPROFILE from = cmsOpenProfileFromMem(Adobe.constData(), cmsUInt32Number(Adobe.size()));
        cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsUInt32Number(state.range(0)));
        cmsDeleteTransform(t);
        cmsCloseProfile(from);
    }
    cmsCloseProfile(to);
}

} // namespace

BENCHMARK(UntaggedHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(TaggedHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(UntaggedFull)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(TaggedFull)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(DefaultFlags)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(HighResPrecalc)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(CopyAlpha)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(NoOptimize)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);
BENCHMARK(ViewerTransform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ViewerTransformFull)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(MakeTransform)->Arg(0)->Arg(cmsFLAGS_HIGHRESPRECALC)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString path = qEnvironmentVariable("ZORVIN_BENCH_JPEG");
    if (path.isEmpty())
        path = BenchSetup::PhotoJpeg(QCoreApplication::applicationDirPath());
    QFile photo(path);
    QFile adobe("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    if (path.isEmpty() || !photo.open(QIODevice::ReadOnly) || !adobe.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot make the 6000 x 4000 test photo (needs convert and cjpeg) "
                        "or read the Adobe RGB profile (colord-data)\n");
        return 1;
    }
    Untagged = photo.readAll();
    Adobe = adobe.readAll();
    Tagged = WithProfile(Untagged, Adobe);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
