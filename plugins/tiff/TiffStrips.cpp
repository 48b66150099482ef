#include "TiffStrips.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "HugePages.h"
#include "Orientation.h"
#include "TiffRead.h"

namespace TiffStrips {
namespace {

// Below this many pixels one thread is quicker than opening more handles.
constexpr int64_t ThreadedPixels = 1 << 20;
constexpr unsigned MaxThreads = 8;

// What the threads share: how many rows are done, and whether a strip
// failed or the viewer asked to stop.
struct TShared {
    unsigned Threads = 1;
    std::atomic<int64_t> Rows{0};
    std::atomic<bool> Failed{false};
    std::atomic<bool> Stopped{false};
};

// One stored row of samples at its upright place, as B, G, R, 255.
void PutRow(const TLayout& layout, const uint8_t* row, uint8_t* picture, TiffOrientation::TRowPlace place)
{
    uint8_t* to = picture + 4 * place.First;
    const int64_t step = 4 * place.Step;
    if (layout.Samples == 3) {
        for (uint32_t x = 0; x < layout.Width; ++x, row += 3, to += step) {
            to[0] = row[2];
            to[1] = row[1];
            to[2] = row[0];
            to[3] = 255;
        }
    } else {
        const uint8_t flip = layout.Inverted ? 255 : 0;
        for (uint32_t x = 0; x < layout.Width; ++x, to += step) {
            const uint8_t g = row[x] ^ flip;
            to[0] = to[1] = to[2] = g;
            to[3] = 255;
        }
    }
}

// Reads strips index, index + threads, ... until none is left, one fails
// or the viewer stops. (Strips of a photo take about equally long, so
// every thread gets its share, and the same share on every run.) The first
// thread (report set) also reports the progress, which only it may.
void Work(TIFF* tiff, const TLayout& layout, uint8_t* picture, TShared& shared, unsigned index,
          PluginKit::TOutput* report)
{
    const tmsize_t scanline = TIFFScanlineSize(tiff);
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    HugePages::TBuffer buffer(size_t(scanline) * layout.RowsPerStrip);
    if (!buffer.Data || scanline < tmsize_t(layout.Width) * layout.Samples) {
        shared.Failed = true;
        return;
    }
    for (uint32_t strip = index;; strip += shared.Threads) {
        if (shared.Failed || shared.Stopped)
            return;
        const int64_t first = int64_t(strip) * layout.RowsPerStrip;
        if (strip >= strips || first >= layout.Height)
            return;
        const int64_t rows = std::min<int64_t>(layout.RowsPerStrip, layout.Height - first);
        // A strip whose stream inflates to more than the strip counts as read
        // with nothing written: it reads as zeros, not as the strip before.
        std::memset(buffer.Data, 0, size_t(scanline * rows));
        if (TIFFReadEncodedStrip(tiff, strip, buffer.Data, scanline * rows) != scanline * rows) {
            shared.Failed = true;
            return;
        }
        for (int64_t r = 0; r < rows; ++r)
            PutRow(layout, buffer.Data + r * scanline, picture,
                   TiffOrientation::PlaceRow(layout.Orientation, layout.Width, layout.Height, first + r));
        const int64_t done = shared.Rows += rows;
        if (report && report->Stopped(done, layout.Height))
            shared.Stopped = true;
    }
}

// A second handle on the same data at the same page, for another thread.
struct THandle {
    TiffRead::TSource Source;
    std::unique_ptr<TIFF, void (*)(TIFF*)> Tiff{nullptr, TIFFClose};

    THandle(const TiffRead::TSource& source, tdir_t page) : Source{source.Data, source.Size, 0}
    {
        Tiff.reset(TiffRead::Open(Source));
        if (Tiff && page != 0 && !TIFFSetDirectory(Tiff.get(), page))
            Tiff.reset();
    }
};

unsigned ThreadCount(const TLayout& layout, uint32_t strips, int threads)
{
    unsigned n = threads > 0 ? unsigned(threads) : std::thread::hardware_concurrency();
    if (threads <= 0 && int64_t(layout.Width) * layout.Height < ThreadedPixels)
        n = 1;
    return std::clamp(std::min(n, strips), 1u, MaxThreads);
}

} // namespace

std::optional<TLayout> Describe(TIFF* tiff)
{
    uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, format = 0, orientation = 1, extra = 0,
             compression = COMPRESSION_NONE;
    uint16_t* extraKinds = nullptr;
    TLayout layout;
    if (TIFFIsTiled(tiff) || !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)
        || !TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.Width)
        || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.Height))
        return std::nullopt;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra, &extraKinds);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &layout.RowsPerStrip);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const bool rgb = photometric == PHOTOMETRIC_RGB && samples == 3;
    const bool grey = (photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) && samples == 1;
    // Old-style JPEG strips share one decoder state, read in order.
    if (compression == COMPRESSION_OJPEG || bits != 8 || planar != PLANARCONFIG_CONTIG || format != SAMPLEFORMAT_UINT
        || extra != 0 || !(rgb || grey) || layout.Width == 0 || layout.Height == 0 || layout.RowsPerStrip == 0)
        return std::nullopt;
    layout.RowsPerStrip = std::min(layout.RowsPerStrip, layout.Height);
    layout.Orientation = TiffOrientation::Valid(orientation);
    layout.Samples = samples;
    layout.Inverted = photometric == PHOTOMETRIC_MINISWHITE;
    return layout;
}

std::optional<int> Read(TIFF* tiff, const TLayout& layout, PluginKit::TOutput& out, int threads)
{
    const auto* source = static_cast<const TiffRead::TSource*>(TIFFClientdata(tiff));
    const unsigned count = ThreadCount(layout, TIFFNumberOfStrips(tiff), threads);
    TShared shared;
    shared.Threads = count;
    {
        // Each further thread on a handle of its own; the first is this one.
        std::vector<std::unique_ptr<THandle>> handles;
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < count; ++i) {
            handles.push_back(std::make_unique<THandle>(*source, TIFFCurrentDirectory(tiff)));
            TIFF* own = handles.back()->Tiff.get();
            if (!own) {
                shared.Failed = true;
                break;
            }
            helpers.emplace_back(Work, own, std::cref(layout), out.Row(0), std::ref(shared), i, nullptr);
        }
        if (!shared.Failed)
            Work(tiff, layout, out.Row(0), shared, 0, &out);
    }
    if (shared.Failed)
        return std::nullopt;
    if (shared.Stopped)
        return SPI_ABORT;
    return shared.Rows == layout.Height ? std::optional<int>(SPI_SUCCESS) : std::nullopt;
}

} // namespace TiffStrips
