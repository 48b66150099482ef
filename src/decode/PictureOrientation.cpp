#include "decode/PictureOrientation.h"

#include "decode/ExifInfo.h"
#include "decode/JpegExif.h"
#include "decode/ZVRotateImage.h"

namespace PictureOrientation {
namespace {

constexpr int Clockwise = 1;
constexpr int Anticlockwise = 2;

QImage Mirrored(const QImage& picture)
{
    return picture.isNull() ? picture : picture.mirrored(true, false);
}

} // namespace

int FromJpegSegments(const QByteArray& bytes)
{
    TExifInfo exif;
    JpegExif::Load(bytes, exif);  // a block read in part may hold the tag
    return exif.Orientation();
}

QImage Apply(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2: return Mirrored(stored);                                                 // mirrored left to right
    case 3: return stored.mirrored(true, true);                                      // half turn
    case 4: return stored.mirrored(false, true);                                     // mirrored top to bottom
    case 5: return Mirrored(TZVRotateImage::RotateBitmap90(stored, Clockwise));      // the main diagonal
    case 6: return TZVRotateImage::RotateBitmap90(stored, Clockwise);
    case 7: return Mirrored(TZVRotateImage::RotateBitmap90(stored, Anticlockwise));  // the other diagonal
    case 8: return TZVRotateImage::RotateBitmap90(stored, Anticlockwise);
    default: return stored;
    }
}

} // namespace PictureOrientation
