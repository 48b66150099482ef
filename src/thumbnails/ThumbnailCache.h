#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

// The two sizes of the shared cache we read and write: the longer side of a
// "normal" thumbnail is at most 128 pixels, of a "large" one 256.
enum class TThumbSize { Normal, Large };
int ThumbPixels(TThumbSize size);

// A file as its thumbnail records it: a thumbnail made of another state of
// the file (another time or size) is stale.
struct TThumbSource {
    QString Path;     // absolute and clean
    QByteArray Uri;   // ThumbnailUri::FromPath(Path)
    qint64 MTime = 0; // seconds since the epoch
    qint64 Size = -1; // bytes

    // The file's state now; none when it cannot be read.
    static std::optional<TThumbSource> Of(const QString& path);
};

// The desktop's shared thumbnail cache ($XDG_CACHE_HOME/thumbnails): PNGs
// named after the MD5 of the file's URI, carrying the URI and the file's
// modification time (Thumb::URI, Thumb::MTime) so that a reader can tell a
// thumbnail of the file as it is now. Files are written under a temporary
// name in the same folder and renamed, so no reader ever sees half a file;
// folders are made private (0700), files too (0600). A file that cannot be
// decoded gets an entry in fail/<program>/, so that this program does not
// try it again until the file changes. Safe to use from several threads:
// the object holds only its two names.
class TThumbnailCache {
public:
    explicit TThumbnailCache(QString root = DefaultRoot(), QString program = DefaultProgram());
    static QString DefaultRoot();
    static QString DefaultProgram();

    enum class TState {
        Fresh,   // Image holds the thumbnail
        Missing, // none, or a stale or unreadable one: make it
        Failed,  // this program failed on the file as it is now
    };
    struct TLookup {
        TState State = TState::Missing;
        QImage Image;
    };
    // The thumbnail of the asked size; for a normal one a fresh large one
    // scaled down does as well.
    TLookup Find(const TThumbSource& file, TThumbSize size) const;

    // Writes a thumbnail (scaled to fit first when bigger than the size);
    // false when the file lies inside the cache or the write failed, which
    // leaves no file behind. original: the picture's size, recorded when
    // known; mime: the file's type, recorded when given.
    bool Store(const TThumbSource& file, TThumbSize size, const QImage& thumbnail, QSize original = {},
               const QString& mime = {}) const;
    // Records that the file as it is now could not be made a thumbnail of.
    bool StoreFailure(const TThumbSource& file) const;

    // Files inside the cache get no thumbnails: making them would feed the
    // cache with itself.
    bool Holds(const QString& path) const;

    QString PathOf(const TThumbSource& file, TThumbSize size) const;
    QString FailPathOf(const TThumbSource& file) const;
    const QString& Root() const { return CacheRoot; }

private:
    bool Write(const QString& path, const QImage& image, const TThumbSource& file, QSize original,
               const QString& mime) const;

    QString CacheRoot;
    QString Program;
};

// A picture scaled to fit the size's square, keeping its aspect; a picture
// that already fits is kept as it is.
QImage FitThumbnail(const QImage& picture, TThumbSize size);
