/*
 * Turns the two blocks a plug-in hands back (an info header with its colour table, and the pixel
 * rows) into a QImage, and runs the decoding job that produces those blocks. Load picks the
 * built-in BMP decoder or TInSPIAbleData::Decode, which tries each candidate plug-in through
 * TryPlugin under that plug-in's call lock. TakeSpiOutput then either adopts a top-down 32-bit
 * block in place or copies the pixels through SpiOutputToImage. ReadLayout must accept the header
 * against both block sizes before any row is read. The job's InfoHandle and BitsHandle are freed
 * by ReleaseData after every attempt, whether it succeeded or not.
 */
#include "decode/SPIBmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <mutex>

#include "decode/BmpDecoder.h"
#include "decode/DecodeLog.h"
#include "decode/LocalMemory.h"
#include "decode/PictureLimits.h"
#include "decode/SPIs.h"
#include "platform/ColorRef.h"

namespace {

constexpr size_t MacBinarySize = 128;
// The header buffer is zero-filled and larger than the copied SPI_HEADER_SIZE bytes, so short data
// reaches IsSupported padded with zeros.
constexpr size_t HeaderBufferSize = SPI_HEADER_SIZE + MacBinarySize;

// Called by the plug-in on its own stack: nothing may unwind from here.
extern "C" int ProgressCallback(int num, int denom, intptr_t userValue)
{
    // The user value is the job's address, passed by TryPlugin; returning 0 lets the plug-in go
    // on, and 1 stops it.
    auto* job = reinterpret_cast<TInSPIAbleData*>(userValue);
    if (!job || !job->OnProgress)
        return 0;
    // num/denom is mapped onto 2..99: for example, 50/100 gives 50*97/100 = 48, plus 2 = 50. A
    // denominator of 0 or less reports 2, and a handler that throws stops the decode rather than
    // unwinding through the plug-in.
    try {
        int percent = 2;
        if (denom > 0)
            percent = int(std::clamp<int64_t>(int64_t(num) * 97 / denom, 0, 97)) + 2;
        return job->OnProgress(percent) ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

// memcpy permits unaligned addresses; the bytes are taken in host order.
uint32_t Read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
    // Shift is the mask's trailing zero count and Max the mask moved down to bit 0. For 0x03E0
    // that is Shift 5 and Max 31, and a field value of 31 scales to (31*255+15)/31 = 255. A zero
    // mask makes the channel always read 0.
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    explicit TChannel(uint32_t mask) : Mask(mask)
    {
        if (!mask)
            return;
        Shift = std::countr_zero(mask);
        Max = mask >> Shift;
    }
    uint32_t operator()(uint32_t pixel) const
    {
        if (!Max)
            return 0;
        const uint32_t v = (pixel & Mask) >> Shift;
        return Max == 255 ? v : uint32_t((uint64_t(v) * 255 + Max / 2) / Max);
    }
};

// Rounded alpha blend of one channel: a=255 gives c and a=0 gives back; c=200, back=0, a=128 gives
// (25600+127)/255 = 100.
uint8_t Blend(uint32_t c, uint32_t back, uint32_t a)
{
    return uint8_t((c * a + back * (255 - a) + 127) / 255);
}

// Filled by ReadLayout; palette entries past the colours the header declares are black, so an
// out-of-table index still reads a defined colour.
struct TLayout {
    BITMAPINFOHEADER Header;
    int64_t Width = 0, Height = 0;  // Height is the absolute value
    bool TopDown = false;
    int64_t RowSize = 0;
    uint32_t Masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    bool BitFields = false;
    std::array<QRgb, 256> Palette{};
};

// Checks the header against the block sizes; false for anything unsound.
bool ReadLayout(const uint8_t* info, size_t infoSize, size_t bitsSize, TLayout& l)
{
    if (infoSize < sizeof(BITMAPINFOHEADER))
        return false;
    std::memcpy(&l.Header, info, sizeof l.Header);
    const BITMAPINFOHEADER& h = l.Header;
    // biSize may exceed the structure (later header versions), but it must lie inside the block.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > infoSize)
        return false;
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return false;
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (h.biCompression == BI_BITFIELDS) {
        if (bpp != 16 && bpp != 32)
            return false;
        l.BitFields = true;
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    if (h.biClrUsed > 256)
        return false;
    // A biClrUsed of 0 means the full table for palette depths (16 entries at 4 bits) and no table
    // above 8 bits.
    const int64_t colors = h.biClrUsed ? h.biClrUsed : (bpp <= 8 ? (int64_t(1) << bpp) : 0);
    // Masks follow a 40-byte header; longer headers hold them at offset 40
    // (alpha at 52 from a 56-byte header on).
    int64_t table = h.biSize;
    if (l.BitFields) {
        // With the 40-byte header, the three masks follow it as 12 extra bytes, which moves the
        // colour table back by 12.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            table += 12;
            if (uint64_t(table) > infoSize)
                return false;
        } else if (h.biSize < 52) {
            return false;  // a longer header must hold all three masks
        }
        for (int i = 0; i < 3; ++i)
            l.Masks[i] = Read32(info + 40 + 4 * i);
        if (h.biSize >= 56)
            l.Masks[3] = Read32(info + 52);
    }
    // The whole colour table must lie inside the info block; each entry is stored as blue, green,
    // red, unused.
    if (table + 4 * colors > int64_t(infoSize))
        return false;
    for (int64_t i = 0; i < colors && i < 256; ++i) {
        const uint8_t* e = info + table + 4 * i;
        l.Palette[size_t(i)] = qRgb(e[2], e[1], e[0]);
    }
    for (int64_t i = colors; i < 256; ++i)
        l.Palette[size_t(i)] = qRgb(0, 0, 0);
    l.Width = h.biWidth;
    l.TopDown = h.biHeight < 0;
    l.Height = l.TopDown ? -int64_t(h.biHeight) : int64_t(h.biHeight);
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, so (72+31)/32*4 = 12
    // bytes.
    l.RowSize = (int64_t(bpp) * l.Width + 31) / 32 * 4;
    // Divided, not multiplied: a 2^31-row picture of 2^33-byte rows would
    // overflow the product. The pixels then bound width × height as well.
    if (l.RowSize > int64_t(bitsSize) || l.Height > int64_t(bitsSize) / l.RowSize)
        return false;
    // Finally asks PictureLimits whether width × height at 4 bytes a pixel is acceptable.
    return PictureLimits::Fits(l.Width, l.Height, 4);
}

// Converts one row; for 32-bit rows without bit fields, alpha decides:
// composite = put the pixels on back, else take them as opaque. Returns
// whether any fourth byte was nonzero.
bool ConvertRow(const TLayout& l, const uint8_t* src, QRgb* dst, bool composite, uint32_t back)
{
    const int64_t w = l.Width;
    bool anyAlpha = false;
    // 1- and 4-bit indices are packed most significant bits first, so the leftmost pixel sits in
    // the high bit or high nibble. 16-bit pixels without masks are 5-5-5, and 24-bit pixels are
    // stored blue, green, red.
    switch (l.Header.biBitCount) {
    case 1:
        for (int64_t x = 0; x < w; ++x)
            dst[x] = l.Palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int64_t x = 0; x < w; ++x)
            dst[x] = l.Palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
    case 8:
        for (int64_t x = 0; x < w; ++x)
            dst[x] = l.Palette[src[x]];
        break;
    case 16: {
        const TChannel r(l.BitFields ? l.Masks[0] : 0x7C00), g(l.BitFields ? l.Masks[1] : 0x03E0),
            b(l.BitFields ? l.Masks[2] : 0x001F);
        for (int64_t x = 0; x < w; ++x) {
            const uint32_t p = uint32_t(src[2 * x]) | uint32_t(src[2 * x + 1]) << 8;
            dst[x] = qRgb(int(r(p)), int(g(p)), int(b(p)));
        }
        break;
    }
    case 24:
        for (int64_t x = 0; x < w; ++x)
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    case 32:
        // Bit-field 32-bit rows always blend on back; without an alpha mask every pixel counts as
        // opaque (255). Returning true keeps the caller from converting the picture a second time.
        if (l.BitFields) {
            const TChannel r(l.Masks[0]), g(l.Masks[1]), b(l.Masks[2]), a(l.Masks[3]);
            const QRgb backRgb = ColorRef::ToRgb(back);
    const uint32_t br = qRed(backRgb), bg = qGreen(backRgb), bb = qBlue(backRgb);
            for (int64_t x = 0; x < w; ++x) {
                const uint32_t p = Read32(src + 4 * x);
                const uint32_t alpha = l.Masks[3] ? a(p) : 255;
                dst[x] = qRgb(Blend(r(p), br, alpha), Blend(g(p), bg, alpha), Blend(b(p), bb, alpha));
            }
            return true;
        }
        // Opaque mode: the fourth byte is overwritten with 0xFF, but a nonzero one is still
        // reported.
        if (!composite) {
            for (int64_t x = 0; x < w; ++x) {
                const uint32_t p = Read32(src + 4 * x);
                anyAlpha |= (p >> 24) != 0;
                dst[x] = 0xFF000000u | p;
            }
            return anyAlpha;
        }
        {
            const QRgb backRgb = ColorRef::ToRgb(back);
            const uint32_t br = qRed(backRgb), bg = qGreen(backRgb), bb = qBlue(backRgb);
            for (int64_t x = 0; x < w; ++x) {
                const uint32_t p = Read32(src + 4 * x);
                const uint32_t alpha = p >> 24;
                // Fully opaque pixels are copied unblended and also count as alpha present.
                if (alpha == 255) {
                    anyAlpha = true;
                    dst[x] = p;
                    continue;
                }
                anyAlpha |= alpha != 0;
                dst[x] = qRgb(Blend((p >> 16) & 0xFF, br, alpha), Blend((p >> 8) & 0xFF, bg, alpha),
                              Blend(p & 0xFF, bb, alpha));
            }
        }
        return anyAlpha;
    }
    return anyAlpha;
}

// Locks a handle for the life of the object.
class TLocked {
public:
    // Data stays null when the lock fails, and only a block that was locked is unlocked.
    explicit TLocked(HLOCAL handle) : Handle(handle), Data(static_cast<uint8_t*>(LocalLock(handle))) {}
    ~TLocked()
    {
        if (Data)
            LocalUnlock(Handle);
    }
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;
    HLOCAL Handle;
    const uint8_t* Data;
};

} // namespace

QImage SpiOutputToImage(HLOCAL info, HLOCAL bits, uint32_t backColor)
{
    const TLocked infoBlock(info), bitsBlock(bits);
    if (!infoBlock.Data || !bitsBlock.Data)
        return QImage();
    TLayout layout;
    if (!ReadLayout(infoBlock.Data, LocalSize(info), LocalSize(bits), layout))
        return QImage();
    QImage picture = PictureLimits::NewPicture(layout.Width, layout.Height, QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    // Bottom-up data stores the picture's last row first, so output row y reads stored row
    // Height-1-y unless TopDown.
    auto rowOf = [&](int64_t y) {
        const int64_t stored = layout.TopDown ? y : layout.Height - 1 - y;
        return bitsBlock.Data + stored * layout.RowSize;
    };
    // 32-bit rows composite on the background; a picture whose fourth bytes
    // are all 0 is opaque instead, so it is converted again without alpha.
    const bool plain32 = layout.Header.biBitCount == 32 && !layout.BitFields;
    bool anyAlpha = false;
    for (int64_t y = 0; y < layout.Height; ++y) {
        anyAlpha |= ConvertRow(layout, rowOf(y), reinterpret_cast<QRgb*>(picture.scanLine(int(y))),
                               plain32, backColor);
    }
    // With every fourth byte 0, the composite pass would have turned every pixel into the
    // background, so the rows are converted again as opaque.
    if (plain32 && !anyAlpha) {
        for (int64_t y = 0; y < layout.Height; ++y)
            ConvertRow(layout, rowOf(y), reinterpret_cast<QRgb*>(picture.scanLine(int(y))), false, 0);
    }
    return picture;
}

namespace {

// Puts top-down 32-bit pixels on the background where they lie; the rules
// are ConvertRow's: all fourth bytes 0 means opaque.
void CompositeInPlace(uint32_t* pixels, int64_t count, uint32_t back)
{
    // The same rule as SpiOutputToImage, applied to the whole block: if no pixel has a nonzero
    // fourth byte, all are made opaque.
    const bool anyAlpha = std::any_of(pixels, pixels + count, [](uint32_t p) { return (p >> 24) != 0; });
    if (!anyAlpha) {
        for (int64_t i = 0; i < count; ++i)
            pixels[i] |= 0xFF000000u;
        return;
    }
    const QRgb backRgb = ColorRef::ToRgb(back);
            const uint32_t br = qRed(backRgb), bg = qGreen(backRgb), bb = qBlue(backRgb);
    for (int64_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const uint32_t alpha = p >> 24;
        // Opaque pixels are already in final form and are left untouched.
        if (alpha == 255)
            continue;
        pixels[i] = qRgb(Blend(qRed(p), br, alpha), Blend(qGreen(p), bg, alpha), Blend(qBlue(p), bb, alpha));
    }
}

// QImage's cleanup for an adopted block: it undoes TakeSpiOutput's LocalLock, then frees the
// block.
void FreeBlock(void* handle)
{
    LocalUnlock(handle);
    LocalFree(handle);
}

} // namespace

QImage TakeSpiOutput(HLOCAL info, HLOCAL& bits, uint32_t backColor)
{
    TLayout layout;
    {
        // The info block stays locked only while its layout is read.
        const TLocked infoBlock(info);
        if (!infoBlock.Data || !ReadLayout(infoBlock.Data, LocalSize(info), LocalSize(bits), layout))
            return QImage();
    }
    // Adoption needs top-down 32-bit rows without masks and without padding; anything else,
    // bit-field output included, is copied and leaves bits with the caller.
    const bool inPlace = layout.Header.biBitCount == 32 && !layout.BitFields && layout.TopDown
        && layout.RowSize == layout.Width * 4 && PictureLimits::Fits(layout.Width, layout.Height);
    if (!inPlace)
        return SpiOutputToImage(info, bits, backColor);
    auto* pixels = static_cast<uint32_t*>(LocalLock(bits));
    if (!pixels)
        return QImage();
    CompositeInPlace(pixels, layout.Width * layout.Height, backColor);
    QImage picture(reinterpret_cast<uchar*>(pixels), int(layout.Width), int(layout.Height),
                   qsizetype(layout.RowSize), QImage::Format_RGB32, FreeBlock, bits);
    // If no picture could be made, the block is unlocked but stays the caller's, which frees it.
    if (picture.isNull()) {
        LocalUnlock(bits);
        return QImage();
    }
    // Cleared so that the job's ReleaseData does not free a block the picture now owns.
    bits = nullptr;  // the picture's now
    return picture;
}

// ---- the job ---------------------------------------------------------------

TInSPIAbleData::TInSPIAbleData(const uint8_t* data, size_t size, const QString& fileName)
    : Data(data), Size(size), FileName(fileName.toUtf8())
{
}

TInSPIAbleData::~TInSPIAbleData()
{
    ReleaseData();
}

// Frees the picture blocks and GetPictureInfo's text block; the handles are nulled, so a second
// call finds nothing left to free.
void TInSPIAbleData::ReleaseData()
{
    LocalFree(InfoHandle);
    LocalFree(BitsHandle);
    LocalFree(Info.hInfo);
    InfoHandle = BitsHandle = nullptr;
    Info.hInfo = nullptr;
}

QImage TInSPIAbleData::Decode(const std::vector<TInSPI*>& candidates)
{
    // Results of an earlier Decode are discarded first.
    ReleaseData();
    Profile.clear();
    DecodedBy = nullptr;
    // The second try skips a MacBinary header; with no data after those 128
    // bytes there is nothing to try.
    std::vector<size_t> offsets{0};
    if (MacBinary && Size > MacBinarySize)
        offsets.push_back(MacBinarySize);
    // Each candidate is tried at offset 0 and then past the MacBinary header; each attempt's
    // blocks are freed before the next, and a failed attempt's profile is dropped.
    for (TInSPI* spi : candidates) {
        for (size_t offset : offsets) {
            QImage picture;
            if (TryPlugin(*spi, offset))
                picture = TakeSpiOutput(InfoHandle, BitsHandle, BackColor);
            ReleaseData();
            if (!picture.isNull()) {
                DecodedBy = spi;
                DecodedOffset = offset;
                return picture;
            }
            Profile.clear();
        }
    }
    return QImage();
}

bool TInSPIAbleData::TryPlugin(TInSPI& spi, size_t offset)
{
    // The plug-in's call lock is held for the whole attempt, so no other thread enters the same
    // plug-in in between.
    std::lock_guard lock(spi.CallLock());
    try {
        const char* name = FileName.constData();
        std::array<uint8_t, HeaderBufferSize> header{};
        std::memcpy(header.data(), Data + offset, std::min<size_t>(Size - offset, SPI_HEADER_SIZE));
        if (!spi.IsSupported(name, header.data()))
            return false;
        const char* data = reinterpret_cast<const char*>(Data + offset);
        const auto length = intptr_t(Size - offset);
        Info = PictureInfo{};
        // A failing GetPictureInfo is only recorded in InfoOK; decoding goes on.
        InfoOK = spi.GetPictureInfo(data, length, SPI_INPUT_MEMORY, &Info) == SPI_SUCCESS;
        auto fetch = [&](bool preview) {
            HLOCAL info = nullptr, bits = nullptr;
            const int result = preview
                ? spi.GetPreview(data, length, SPI_INPUT_MEMORY, &info, &bits, ProgressCallback,
                                 reinterpret_cast<intptr_t>(this))
                : spi.GetPicture(data, length, SPI_INPUT_MEMORY, &info, &bits, ProgressCallback,
                                 reinterpret_cast<intptr_t>(this));
            // A plug-in that failed is never asked to free anything.
            if (result == SPI_SUCCESS) {
                InfoHandle = info;
                BitsHandle = bits;
            }
        };
        // The reduced picture is asked for only when wanted and exported. If it leaves either
        // block unset, whatever it did give is freed, along with the info text block, before the
        // full picture is requested.
        if (GraphicPreview && spi.HasPreview())
            fetch(true);
        if (!InfoHandle || !BitsHandle) {
            ReleaseData();
            fetch(false);
        }
        if (!InfoHandle || !BitsHandle)
            return false;
        // The profile is asked for only once both blocks have been received.
        Profile = TSPIBitmap::PictureProfile(spi, data, length);
        return true;
    } catch (const ESPIInvalidAPI&) {
        qCWarning(lcDecode) << "a plug-in lacks the decode function it declares";
        return false;
    }
}

// Asked of the plug-in that has just decoded the same data. A plug-in that
// fails is never asked to free anything; a block the host did not issue or
// one beyond the bound gives no profile. Nothing here can lose the picture.
QByteArray TSPIBitmap::PictureProfile(TInSPI& spi, const char* data, intptr_t length)
{
    if (!spi.HasPictureProfile())
        return QByteArray();
    try {
        HLOCAL handle = nullptr;
        if (spi.GetPictureProfile(data, length, SPI_INPUT_MEMORY, &handle) != SPI_SUCCESS)
            return QByteArray();
        QByteArray profile;
        // LocalSize gives the size that decides whether the block is copied: it must be nonzero
        // and within SPI_MAX_PROFILE_BYTES.
        const size_t size = LocalSize(handle);  // 0 for a handle the host does not know
        if (size > 0 && size <= SPI_MAX_PROFILE_BYTES) {
            const TLocked block(handle);
            if (block.Data)
                profile = QByteArray(reinterpret_cast<const char*>(block.Data), qsizetype(size));
        }
        if (size == 0)
            qCWarning(lcDecode) << "a plug-in handed over a profile block the viewer did not issue";
        else if (profile.isEmpty())
            qCWarning(lcDecode) << "a plug-in's colour profile exceeds the bound:" << size << "bytes";
        // The handle is freed whether or not its contents were taken.
        LocalFree(handle);
        return profile;
    } catch (...) {
        return QByteArray();
    }
}

QImage TSPIBitmap::Load(const QByteArray& bytes, const QString& fileName, const TSPIs* plugins,
                        uint32_t backColor, QByteArray* profile, TDecodedBy* decodedBy)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    auto viaPlugins = [&] {
        if (!plugins || size == 0)
            return QImage();
        TInSPIAbleData job(data, size, fileName);
        job.BackColor = backColor;
        job.MacBinary = plugins->MacBinary;
        // Decodes are always requested at full size, never as the reduced preview.
        job.GraphicPreview = false;  // the viewer wants the full picture
        QImage decoded = job.Decode(plugins->GetSPIs(fileName));
        if (profile)
            *profile = job.Profile;
        if (decodedBy)
            *decodedBy = {job.DecodedBy, job.DecodedOffset};
        return decoded;
    };
    // The outputs are reset first, so a picture that the BMP decoder read leaves them empty and
    // null.
    if (profile)
        profile->clear();
    if (decodedBy)
        *decodedBy = {};
    // A ".bmp" name tries the built-in decoder first and the plug-ins as the fallback; any other
    // name uses the opposite order.
    const bool bmpName = fileName.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    QImage picture = bmpName ? BmpDecoder::Decode(data, size) : viaPlugins();
    if (picture.isNull())
        picture = bmpName ? viaPlugins() : BmpDecoder::Decode(data, size);
    return picture;
}
