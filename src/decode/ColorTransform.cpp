#include "decode/ColorTransform.h"

#include <lcms2.h>

#include <QHashFunctions>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

#include "decode/DecodeLog.h"
#include "decode/MatrixShaper.h"

namespace {

// 32-bit pixels as littleCMS sees their bytes: B,G,R,A on a little-endian
// machine (A,R,G,B on a big-endian one), for Format_RGB32, Format_ARGB32 and
// Format_ARGB32_Premultiplied alike. littleCMS 2.14's own premultiplied
// formats give wrong colours through the optimised 8-bit pipeline (alpha 128
// turns every colour grey), so premultiplied rows are unpremultiplied around
// the transform instead.
constexpr cmsUInt32Number Pixel32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TYPE_BGRA_8 : TYPE_ARGB_8;

// Relative colorimetric without black point compensation, as jpgicc -t1
// does. The default precalculation (for matrix-shaper profiles an 8-bit
// matrix-shaper) measured within 0.7 of a level of an unoptimised float
// conversion, Adobe RGB to sRGB; cmsFLAGS_HIGHRESPRECALC gave the same
// pixels at the same speed and cmsFLAGS_NOOPTIMIZE was 18 times slower
// (bench/color_bench.cpp).
constexpr cmsUInt32Number Intent = INTENT_RELATIVE_COLORIMETRIC;
// The pixels are converted in place, and littleCMS leaves extra channels of
// the output untouched unless told to copy them: alpha stays as it is
// without cmsFLAGS_COPY_ALPHA, which measured 15 % slower.
constexpr cmsUInt32Number Flags = 0;

// Pictures of more pixels than this convert their rows on two threads: 3000 x
// 2000 pixels took 101 ms instead of 161 ms on a busy two-core machine.
std::atomic<qint64> SplitAbove{qint64(1) << 20};

void LogError(cmsContext, cmsUInt32Number code, const char* text)
{
    qCDebug(lcDecode) << "littleCMS:" << code << text;
}

// One context for every transform, so littleCMS's complaints land in our log
// instead of nowhere; it outlives them all (never freed).
cmsContext Context()
{
    static const cmsContext context = [] {
        const cmsContext made = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(made, LogError);
        return made;
    }();
    return context;
}

struct TProfileCloser {
    void operator()(void* profile) const
    {
        if (profile)
            cmsCloseProfile(profile);
    }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

// The pictures here are RGB: a profile of other colours (grey, CMYK, Lab)
// cannot describe their values, so it counts as sRGB like an unreadable one.
TProfile OpenRgbProfile(const QByteArray& icc)
{
    // littleCMS reads the tags it needs lazily and accepts a profile cut off
    // after them; one shorter than its header's size is broken all the same.
    if (icc.size() < 4 || qFromBigEndian<quint32>(icc.constData()) > quint32(icc.size()))
        return {};
    TProfile profile(cmsOpenProfileFromMemTHR(Context(), icc.constData(), cmsUInt32Number(icc.size())));
    if (profile && cmsGetColorSpace(profile.get()) != cmsSigRgbData)
        return {};
    // A profile that can only take colours in, or only give them out, is no
    // use on this side of the conversion; littleCMS refuses it below.
    return profile;
}

TProfile OrSrgb(TProfile profile)
{
    return profile ? std::move(profile) : TProfile(cmsCreate_sRGBProfileTHR(Context()));
}

std::shared_ptr<const TColorTransform> Make(const QByteArray& source, const QByteArray& monitor)
{
    TProfile from = OpenRgbProfile(source);
    TProfile to = OpenRgbProfile(monitor);
    if (!from && !to)
        return {};  // sRGB to sRGB
    from = OrSrgb(std::move(from));
    to = OrSrgb(std::move(to));
    // Both matrix/shaper profiles (the usual case) take the fast path, and
    // two that describe the same colours (an sRGB file on an sRGB monitor)
    // need no conversion at all; littleCMS's transform is kept for the rest.
    std::unique_ptr<const TMatrixShaper> fast = TMatrixShaper::Make(from.get(), to.get());
    if (fast && fast->IsNearIdentity())
        return {};
    const cmsHTRANSFORM transform =
        cmsCreateTransformTHR(Context(), from.get(), Pixel32, to.get(), Pixel32, Intent, Flags);
    if (!transform) {
        qCDebug(lcDecode) << "no colour transform between the profiles: the picture keeps its values";
        return {};
    }
    return std::make_shared<const TColorTransform>(transform, std::move(fast));
}

// The few pairs of profiles in use (one monitor, a handful of source
// profiles), most recently used first. A pair that needs no conversion is
// kept too, so that an unreadable profile is read once.
class TTransformCache {
public:
    std::shared_ptr<const TColorTransform> Find(const QByteArray& source, const QByteArray& monitor)
    {
        const size_t key = qHashMulti(0, source, monitor);
        {
            const std::lock_guard lock(Mutex);
            if (auto found = Lookup(key, source, monitor))
                return found->Transform;
        }
        // Made outside the lock: another thread's pictures need not wait for
        // littleCMS to build this pipeline. Two threads making the same pair
        // at once keep the first one stored.
        auto made = Make(source, monitor);
        const std::lock_guard lock(Mutex);
        if (auto found = Lookup(key, source, monitor))
            return found->Transform;
        Entries.push_front({key, source, monitor, made});
        if (Entries.size() > Capacity)
            Entries.pop_back();
        return made;
    }

private:
    struct TEntry {
        size_t Key;
        QByteArray Source, Monitor;
        std::shared_ptr<const TColorTransform> Transform;
    };
    static constexpr size_t Capacity = 8;

    // The entry of the pair, moved to the front; null when there is none.
    const TEntry* Lookup(size_t key, const QByteArray& source, const QByteArray& monitor)
    {
        const auto found = std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& entry) {
            return entry.Key == key && entry.Source == source && entry.Monitor == monitor;
        });
        if (found == Entries.end())
            return nullptr;
        Entries.splice(Entries.begin(), Entries, found);
        return &Entries.front();
    }

    std::mutex Mutex;
    std::list<TEntry> Entries;
};

TTransformCache& Cache()
{
    static TTransformCache cache;
    return cache;
}

} // namespace

std::shared_ptr<const TColorTransform> TColorTransform::Between(const QByteArray& source,
                                                               const QByteArray& monitor)
{
    if (source == monitor)
        return {};
    return Cache().Find(source, monitor);
}

TColorTransform::TColorTransform(void* transform, std::unique_ptr<const TMatrixShaper> fast)
    : Transform(transform), Fast(std::move(fast))
{
}

TColorTransform::~TColorTransform()
{
    cmsDeleteTransform(Transform);
}

void TColorTransform::SetSplitPixels(qint64 pixels)
{
    SplitAbove = pixels;
}

qint64 TColorTransform::SplitPixels()
{
    return SplitAbove;
}

void TColorTransform::ConvertRows(uchar* first, qsizetype stride, int width, int rows) const
{
    if (!Fast) {
        cmsDoTransformLineStride(Transform, first, first, cmsUInt32Number(width), cmsUInt32Number(rows),
                                 cmsUInt32Number(stride), cmsUInt32Number(stride), 0, 0);
        return;
    }
    for (int y = 0; y < rows; ++y, first += stride) {
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            Fast->ConvertBgra(first, width);
        else
            Fast->ConvertArgb(first, width);
    }
}

void TColorTransform::ApplyRows(QImage& picture, int firstRow, int endRow) const
{
    if (firstRow >= endRow)
        return;
    // scanLine() of a non-const picture may detach it: the caller has done
    // so already, so the rows are reached through the const bits.
    const qsizetype stride = picture.bytesPerLine();
    auto* first = const_cast<uchar*>(picture.constBits()) + stride * firstRow;
    const int width = picture.width();
    if (picture.format() != QImage::Format_ARGB32_Premultiplied) {
        ConvertRows(first, stride, width, endRow - firstRow);
        return;
    }
    for (int y = firstRow; y < endRow; ++y, first += stride) {
        auto* row = reinterpret_cast<QRgb*>(first);
        for (int x = 0; x < width; ++x)
            row[x] = qUnpremultiply(row[x]);
        ConvertRows(first, stride, width, 1);
        for (int x = 0; x < width; ++x)
            row[x] = qPremultiply(row[x]);
    }
}

void TColorTransform::Apply(QImage& picture) const
{
    if (picture.isNull())
        return;
    if (picture.format() == QImage::Format_Indexed8) {
        // The colour table is all the colours there are.
        QList<QRgb> table = picture.colorTable();
        QImage row(reinterpret_cast<uchar*>(table.data()), int(table.size()), 1, QImage::Format_ARGB32);
        Apply(row);
        picture.setColorTable(table);
        return;
    }
    // A picture shared with another holder, or in another format, is
    // converted in a copy; with no memory for it the picture keeps its
    // colours rather than being lost.
    const QImage::Format format = picture.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied) {
        QImage copy = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
        if (copy.isNull())
            return;
        picture = std::move(copy);
    } else if (!picture.isDetached()) {
        QImage copy = picture.copy();
        if (copy.isNull())
            return;
        picture = std::move(copy);
    }
    const int height = picture.height();
    const qint64 split = SplitAbove;
    if (split <= 0 || qint64(picture.width()) * height <= split) {
        ApplyRows(picture, 0, height);
        return;
    }
    const int half = height / 2;
    std::thread top;
    try {
        top = std::thread([&] { ApplyRows(picture, 0, half); });
    } catch (const std::system_error&) {
        ApplyRows(picture, 0, half);  // no thread to be had: all rows here
    }
    ApplyRows(picture, half, height);
    if (top.joinable())
        top.join();
}

bool ConvertColors(QImage& picture, const QByteArray& source, const QByteArray& monitor)
{
    const auto transform = TColorTransform::Between(source, monitor);
    if (!transform)
        return false;
    transform->Apply(picture);
    return true;
}
