#pragma once

#include <QImage>
#include <QString>
#include <optional>

#include "decode/DecodeParams.h"
#include "thumbnails/ThumbnailCache.h"

// How a thumbnail came to be.
enum class TThumbOutcome {
    Cached,   // read from the shared cache
    Made,     // decoded now (and stored in the cache when the file is not inside it)
    Failed,   // the file cannot be decoded (now, or as the cache remembers)
    Unread,   // the file is gone or no plain file
};

struct TThumbnail {
    TThumbOutcome Outcome = TThumbOutcome::Unread;
    QImage Image; // null unless Cached or Made
    qint64 MTime = 0; // the file's time the thumbnail was made of
};

// Makes the thumbnail of one file: from the shared cache when it holds a
// fresh one, else by decoding the file small. A JPEG gives the thumbnail its
// camera embedded when that is large enough and of the picture's shape
// (EmbeddedThumbnail), else libjpeg decodes it at 1/2 to 1/8 of its size
// (the decode is told the thumbnail's square as its screen); other formats go
// through their readers and plug-ins. Pictures are stored upright and in
// sRGB, as the other programs that share the cache expect; the provider
// converts them to the monitor's colours as they come into memory. Runs on
// any thread: it holds only values.
class TThumbnailMaker {
public:
    TThumbnailMaker(TThumbnailCache cache, const TDecodeParams& params);

    TThumbnail Make(const QString& path, TThumbSize size) const;
    // Make's first step alone: the answer the shared cache gives (a fresh
    // thumbnail, a remembered failure, or a file that is gone), without
    // decoding anything; nullopt when the thumbnail must be decoded.
    std::optional<TThumbnail> FromCache(const QString& path, TThumbSize size) const;
    // Make's second step: decodes the file and stores the thumbnail.
    TThumbnail MakeNew(const QString& path, TThumbSize size) const;

    const TThumbnailCache& Cache() const { return FCache; }

private:
    TThumbnail Decode(const TThumbSource& file, TThumbSize size) const;
    // The thumbnail of a picture made now, stored in the cache when shared.
    TThumbnail Keep(const TThumbSource& file, TThumbSize size, const QImage& picture, QSize original,
                    bool shared) const;

    TThumbnailCache FCache;
    TDecodeParams Params;
};
