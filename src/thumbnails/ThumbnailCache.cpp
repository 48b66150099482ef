#include "thumbnails/ThumbnailCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <cstdio>
#include <sys/stat.h>

#include "platform/XdgFolders.h"
#include "thumbnails/ThumbnailUri.h"

namespace {

const QString KeyUri = QStringLiteral("Thumb::URI");
const QString KeyMTime = QStringLiteral("Thumb::MTime");
const QString KeySize = QStringLiteral("Thumb::Size");

QString FolderOf(TThumbSize size)
{
    return size == TThumbSize::Large ? QStringLiteral("large") : QStringLiteral("normal");
}

// Thumb::MTime is whole seconds; some writers add a fraction.
std::optional<qint64> Seconds(const QString& text)
{
    bool ok = false;
    const qint64 whole = text.section(QLatin1Char('.'), 0, 0).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

// The keys say the thumbnail was made of this file as it is now. One
// without Thumb::Size is still good: the key is optional.
bool Matches(const QImage& thumbnail, const TThumbSource& file)
{
    if (thumbnail.text(KeyUri).toUtf8() != file.Uri)
        return false;
    const std::optional<qint64> mtime = Seconds(thumbnail.text(KeyMTime));
    if (!mtime || *mtime != file.MTime)
        return false;
    const QString size = thumbnail.text(KeySize);
    return size.isEmpty() || size.toLongLong() == file.Size;
}

// The keys are read with the pixels: QImageReader::text() before reading
// splits keys at their first ':', which "Thumb::URI" has. A thumbnail is
// small enough that decoding it to check it costs nothing that matters.
std::optional<QImage> ReadMatching(const QString& path, const TThumbSource& file)
{
    QImageReader reader(path, "png");
    QImage image = reader.read();
    if (image.isNull() || !Matches(image, file))
        return std::nullopt;
    return image;
}

// Makes each missing folder of the path private; folders that exist keep
// the permissions their owner gave them.
bool MakePrivatePath(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (!MakePrivatePath(info.absolutePath()))
        return false;
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 || QFileInfo(folder).isDir();
}

} // namespace

int ThumbPixels(TThumbSize size)
{
    return size == TThumbSize::Large ? 256 : 128;
}

std::optional<TThumbSource> TThumbSource::Of(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return TThumbSource { clean, ThumbnailUri::FromPath(clean), qint64(st.st_mtim.tv_sec), qint64(st.st_size) };
}

TThumbnailCache::TThumbnailCache(QString root, QString program)
    : CacheRoot(QDir::cleanPath(root))
    , Program(std::move(program))
{
}

QString TThumbnailCache::DefaultRoot()
{
    return XdgFolders::CacheHome() + QStringLiteral("/thumbnails");
}

QString TThumbnailCache::DefaultProgram()
{
    return QStringLiteral("zorvin-lite");
}

QString TThumbnailCache::PathOf(const TThumbSource& file, TThumbSize size) const
{
    return CacheRoot + QLatin1Char('/') + FolderOf(size) + QLatin1Char('/') + ThumbnailUri::CacheName(file.Uri);
}

QString TThumbnailCache::FailPathOf(const TThumbSource& file) const
{
    return CacheRoot + QStringLiteral("/fail/") + Program + QLatin1Char('/') + ThumbnailUri::CacheName(file.Uri);
}

bool TThumbnailCache::Holds(const QString& path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return clean == CacheRoot || clean.startsWith(CacheRoot + QLatin1Char('/'));
}

TThumbnailCache::TLookup TThumbnailCache::Find(const TThumbSource& file, TThumbSize size) const
{
    if (std::optional<QImage> image = ReadMatching(PathOf(file, size), file))
        return { TState::Fresh, FitThumbnail(*image, size) };
    if (size == TThumbSize::Normal)
        if (std::optional<QImage> large = ReadMatching(PathOf(file, TThumbSize::Large), file))
            return { TState::Fresh, FitThumbnail(*large, size) };
    if (ReadMatching(FailPathOf(file), file))
        return { TState::Failed, {} };
    return {};
}

bool TThumbnailCache::Store(const TThumbSource& file, TThumbSize size, const QImage& thumbnail, QSize original,
                            const QString& mime) const
{
    if (thumbnail.isNull())
        return false;
    return Write(PathOf(file, size), FitThumbnail(thumbnail, size), file, original, mime);
}

bool TThumbnailCache::StoreFailure(const TThumbSource& file) const
{
    QImage mark(1, 1, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    return Write(FailPathOf(file), mark, file, {}, {});
}

bool TThumbnailCache::Write(const QString& path, const QImage& image, const TThumbSource& file, QSize original,
                            const QString& mime) const
{
    if (Holds(file.Path))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!MakePrivatePath(folder))
        return false;
    // QTemporaryFile makes the file 0600 under a name no reader looks for.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(true);
    if (!temp.open())
        return false;
    QImage tagged = image;
    tagged.setText(KeyUri, QString::fromUtf8(file.Uri));
    tagged.setText(KeyMTime, QString::number(file.MTime));
    if (file.Size >= 0)
        tagged.setText(KeySize, QString::number(file.Size));
    if (original.isValid()) {
        tagged.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
        tagged.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    }
    if (!mime.isEmpty())
        tagged.setText(QStringLiteral("Thumb::Mimetype"), mime);
    tagged.setText(QStringLiteral("Software"), QStringLiteral("Zorvin Lite"));
    QImageWriter writer(&temp, "png");
    // zlib's fastest level (Qt maps quality 85 to level 1): at its default
    // level deflate took a fifth of the time of making a folder's thumbnails,
    // for files that are only a little smaller.
    writer.setQuality(85);
    if (!writer.write(tagged) || !temp.flush())
        return false;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

QImage FitThumbnail(const QImage& picture, TThumbSize size)
{
    const int side = ThumbPixels(size);
    if (picture.width() <= side && picture.height() <= side)
        return picture;
    return picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
