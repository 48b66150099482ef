// Arbitrary bytes as the file a profile is found in and as a profile: the
// JPEG and GIF finders run over them, and a colour transform is made from
// what they find and from the bytes themselves, both ways, and applied to a
// tiny picture. A profile littleCMS cannot use must leave the picture as it
// was.
#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QImage>

#include "decode/ColorTransform.h"
#include "decode/EmbeddedProfile.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

void ConvertBothWays(const QByteArray& icc)
{
    QImage picture(3, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(qRgba(40, 90, 200, 128));
    const QImage before = picture;
    if (!ConvertColors(picture, icc, {}))
        Check(picture == before);
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    ConvertColors(picture, {}, icc);
    Check(picture.size() == before.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& found : {EmbeddedProfile::FromJpeg(bytes), EmbeddedProfile::FromGif(bytes)}) {
        Check(found.size() <= EmbeddedProfile::MaxBytes);
        if (!found.isEmpty())
            ConvertBothWays(found);
    }
    ConvertBothWays(QByteArray(bytes.constData(), bytes.size()));
    return 0;
}
