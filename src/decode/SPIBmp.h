#pragma once

// Turns image data into a picture with the help of the loaded plug-ins: the
// enabled image-input plug-ins are asked in turn whether they read the data,
// and the first that reads it decodes into two memory blocks (info header
// with colour table, pixel rows), which are converted into a QImage and
// freed. Everything a plug-in returns is checked before it is read.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "SusiePlugin.h"

class TInSPI;
class TSPIs;

// One decoding job over data in memory.
class TInSPIAbleData {
public:
    TInSPIAbleData(const uint8_t* data, size_t size, const QString& fileName = QString());
    ~TInSPIAbleData();
    TInSPIAbleData(const TInSPIAbleData&) = delete;
    TInSPIAbleData& operator=(const TInSPIAbleData&) = delete;

    // Called with the percentage done (2 to 99) while a plug-in decodes;
    // true stops that plug-in's decode, which then counts as failed.
    std::function<bool(int percent)> OnProgress;
    uint32_t BackColor = 0;      // 0x00BBGGRR: what transparent pixels show
    bool MacBinary = true;       // also try the data after a 128-byte header
    bool GraphicPreview = false; // ask for the reduced picture first

    // Tries the candidates in order; the first attempt whose output is sound
    // gives the picture. A null picture when none succeeded. No plug-in
    // memory is left behind either way.
    QImage Decode(const std::vector<TInSPI*>& candidates);

    // The ICC profile of the colours of the picture that Decode returned, as
    // the plug-in that decoded it reports it; empty for sRGB.
    QByteArray Profile;
    // The plug-in that decoded the picture Decode returned, and where in the
    // data its input began (past a MacBinary header); null when none did.
    TInSPI* DecodedBy = nullptr;
    size_t DecodedOffset = 0;

    // The info header's text block that GetPictureInfo handed over is freed
    // with the rest; exposed for the tests.
    bool InfoOK = false;

private:
    bool TryPlugin(TInSPI& spi, size_t offset);
    void ReleaseData();

    const uint8_t* Data;
    size_t Size;
    QByteArray FileName;  // UTF-8, empty for the viewer's reader
    HLOCAL InfoHandle = nullptr;
    HLOCAL BitsHandle = nullptr;
    PictureInfo Info{};
};

// Converts one plug-in output: a null picture when the blocks are unknown,
// too small for what the header says, or describe no sound picture.
// 32-bit pixels carry alpha in their fourth byte and are put on BackColor,
// unless every fourth byte is 0 (then they are opaque).
QImage SpiOutputToImage(HLOCAL info, HLOCAL bits, uint32_t backColor);

// Plug-in formats may hold more data than pixels (16-bit TIFF); beyond this
// no picture within the viewer's limit is expected.
constexpr int64_t SusieReadLimit = int64_t(1) << 31;

// The same picture without a copy where the layout allows it: top-down
// 32-bit rows (what our own plug-ins deliver) are put on BackColor in their
// own block, which the picture then owns and frees (bits becomes null).
// Any other layout is converted into a new picture as above.
QImage TakeSpiOutput(HLOCAL info, HLOCAL& bits, uint32_t backColor);

// The whole conversion as the plug-in reader uses it: plug-ins first, then
// the built-in BMP decoder (first instead when the name ends in ".bmp").
// profile, where given, receives the ICC profile of the picture's colours
// (empty for sRGB, and for a picture the BMP decoder read). decodedBy, where
// given, receives the plug-in that decoded the picture (null for none) and
// where its input began, to ask it for more frames of the same bytes.
namespace TSPIBitmap {
struct TDecodedBy {
    TInSPI* Plugin = nullptr;
    size_t Offset = 0;
};
QImage Load(const QByteArray& bytes, const QString& fileName, const TSPIs* plugins,
            uint32_t backColor, QByteArray* profile = nullptr, TDecodedBy* decodedBy = nullptr);
// The ICC profile of the picture's colours that a plug-in which has just
// decoded the data reports; empty for sRGB, and for any block that is not
// sound (never freed for a plug-in that failed).
QByteArray PictureProfile(TInSPI& spi, const char* data, intptr_t length);
}
