#pragma once

// Pictures converted from the colours of the profile their file carried into
// the monitor's, with littleCMS, relative colorimetric. Both profiles are ICC
// bytes; an empty or unusable one stands for sRGB (see ColorProfile.h), so a
// broken profile never keeps a picture from showing.
//
// The loader thread, the start-up head start and the overview's thumbnails
// convert at once: the transforms are cached per pair of profiles behind a
// lock that guards the cache only; the pixel work runs unlocked.

#include <QByteArray>
#include <QImage>
#include <memory>

class TMatrixShaper;

class TColorTransform {
public:
    // The transform between two profiles, made once and cached for the few
    // pairs in use. Null when there is nothing to convert: both profiles are
    // sRGB, the bytes are equal, or littleCMS cannot convert between them.
    static std::shared_ptr<const TColorTransform> Between(const QByteArray& source,
                                                         const QByteArray& monitor);

    // Takes a littleCMS transform over, and the fast path for the same pair
    // where both profiles are matrix/shaper ones (null otherwise).
    TColorTransform(void* transform, std::unique_ptr<const TMatrixShaper> fast);
    ~TColorTransform();
    TColorTransform(const TColorTransform&) = delete;
    TColorTransform& operator=(const TColorTransform&) = delete;

    // Converts the picture's colours in place. Alpha stays as it is; a
    // palette picture has its colour table converted; other formats than
    // the 32-bit ones are first turned into one of those.
    void Apply(QImage& picture) const;

    // Converts rows of straight-alpha 32-bit pixels (Format_RGB32 or
    // Format_ARGB32) in place, from first on, stride bytes apart.
    void ConvertRows(uchar* first, qsizetype stride, int width, int rows) const;

    // The rows of larger pictures are shared between two threads; tests and
    // benchmarks set this to compare (0: never split).
    static void SetSplitPixels(qint64 pixels);
    static qint64 SplitPixels();

private:
    void ApplyRows(QImage& picture, int firstRow, int endRow) const;

    void* Transform;  // B,G,R,A bytes in and out, in place: alpha untouched
    std::unique_ptr<const TMatrixShaper> Fast;
};

// Converts picture from source's colours to monitor's; false when nothing
// had to be done (see TColorTransform::Between).
bool ConvertColors(QImage& picture, const QByteArray& source, const QByteArray& monitor);
