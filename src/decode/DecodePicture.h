#pragma once

// The one decode entry: bytes already in memory, the kind the name gives and
// the decode parameters in; the picture (or the news that the file is an
// animation), how the decode ended and what it learnt out. The loader's
// readers, the start-up head start and the fuzz targets all come here, so the
// rules (which bytes each kind reads, how a photo is turned upright) live in
// one place.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

#include "decode/BmpDecoder.h"
#include "decode/DecodeStatus.h"
#include "decode/GifDecoder.h"
#include "decode/IcoDecoder.h"
#include "decode/PluginExtensions.h"
#include "decode/TBufImage.h"
#include "decode/JpegDecoder.h"
#include "decode/DecodeParams.h"
#include "decode/PhotoFacts.h"

struct TDecodeResult {
    TDecodeStatus Status = TDecodeStatus::CannotRead;
    // Ok: the picture, upright when AutoRotate asked for it; Truncated: the
    // rows the decoder gave, when it gave any. Null otherwise.
    QImage Picture;
    // A GIF of several frames, and its animation decoded from the same bytes
    // (null for no complete frame).
    bool Animated = false;
    std::unique_ptr<TGifAnimation> Animation;
    // A plug-in's picture of several frames: Picture is the first, and this
    // makes the animation (in the same colours) when called.
    TFramesLater FramesLater;
    // The EXIF orientation read from the same bytes when AutoRotate asked
    // for it (1 otherwise, or when there is none); 6 and 8 have turned Picture,
    // and with OrientAll every value 2-8 has.
    int Orientation = 1;
    // The orientation Picture shows applied (1: none), for the properties
    // window; OrientedByCodec: the plug-in's codec applied it.
    int AppliedOrientation = 1;
    bool OrientedByCodec = false;
    // The picture's full size from its header, when the decoder learnt it
    // (shown with a TooLarge refusal); invalid otherwise.
    QSize ImageSize;
    // The ICC profile the file carried (empty: none, taken as sRGB). With
    // ManageColor on, Picture and Animation are already in the monitor's
    // colours.
    QByteArray SourceProfile;
    // A document of pages read by a plug-in: the page Picture is (the one
    // the parameters asked for) and how many there are; 0 pages for any
    // other picture.
    int Page = 0;
    int PageCount = 0;
    // What the EXIF of a JPEG tells about the shot (the information overlay).
    TPhotoFacts Photo;
    // A JPEG decoded at a reduced scale for the screen: the scale's
    // denominator (2, 4 or 8); 1 for a picture at its full size.
    int Reduction = 1;
    // Reduced by the viewer after a full-size decode (a plug-in's still
    // picture): its actual size is always its full pixels, whatever the
    // setting for reduced JPEGs says.
    bool FullSizeAlways = false;
};

// The reader a name goes to: the first matching row of plug-in, JPEG, BMP,
// GIF, ICO/CUR wins (a plug-in that declares a built-in extension takes those
// files over). None for a name no reader takes.
TPictureKind KindOfName(const QString& path, const TPluginExtensions* susieExtensions);

// The most bytes read of a file of each kind, from its start.
int64_t ReadLimit(TPictureKind kind);

// Whether the first bytes of a file are worth reading whole for this kind: a
// large file of another kind misnamed .jpg is not copied into memory. Kinds
// without a signature of their own (ICO, plug-ins) always pass.
bool LooksLike(TPictureKind kind, const QByteArray& head);
// How many first bytes LooksLike looks at.
constexpr int SignatureBytes = 4;

// The decoders' own bounds. The viewer uses the defaults; the fuzz targets
// pass smaller ones so that tiny headers promising huge pictures do not eat
// their time.
struct TDecodeLimits {
    JpegDecoder::TJpegLimits Jpeg;
    GifDecoder::TGifLimits Gif;
    int64_t BmpMaxPixels = BmpDecoder::DefaultMaxPixels;
    int64_t IcoMaxPixels = 1024 * 1024;
};

// Decodes bytes of the given kind. Never throws: running out of memory gives
// TooLarge.
TDecodeResult DecodePicture(const QByteArray& bytes, TPictureKind kind, const TDecodeParams& params,
                            const TDecodeLimits& limits = {});

// Moves a result into a slot's picture, animation, status and what the
// decode learnt; the slot's flags are left alone.
void StoreResult(TDecodeResult&& result, TBufImage& slot);

// Reads a plain file with POSIX calls only (so it may run before the
// application object exists) and decodes it. A file that cannot be opened
// gives CannotRead.
TDecodeResult DecodeFile(const QString& path, TPictureKind kind, const TDecodeParams& params);

// A quick preview of a plug-in format's picture that decodes slowly: what
// the plug-in that reads the bytes gives through GetPicturePreview (a
// thumbnail item, a scaled decode), its longer side at least minLongSide,
// turned and coloured as DecodePicture delivers the picture. FullSize is
// the picture's size as DecodePicture will deliver it. A null Picture when
// there is none (another kind, no such export, a preview of another shape).
// Never throws.
struct TPreviewResult {
    QImage Picture;
    QSize FullSize;
};
TPreviewResult DecodePreview(const QByteArray& bytes, const TDecodeParams& params, int minLongSide);
// The same for a file whose name gives a plug-in format.
TPreviewResult PreviewFile(const QString& path, const TDecodeParams& params, int minLongSide);

// The EXIF orientation of JPEG bytes (tag 0x0112 of the APP1 segment): 1 when
// there is none or it cannot be read.
int ExifOrientation(const QByteArray& bytes);

// A text for a status, for logs.
const char* StatusName(TDecodeStatus status);
