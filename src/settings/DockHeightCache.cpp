#include "settings/DockHeightCache.h"

#include <QSaveFile>

#include <sys/stat.h>

#include "platform/BoundedFileRead.h"
#include "platform/NativePath.h"
#include "settings/SettingsLog.h"

namespace DockHeightCache {

namespace {

// Two short lines; more is no cache of ours.
constexpr int64_t MaxFileSize = 4096;

// Line 1: the signature; line 2: the height in pixels.
QByteArray Contents(const QString& signature, int height)
{
    return signature.toUtf8() + '\n' + QByteArray::number(height) + '\n';
}

// The height in the file's content, when it is of this signature.
std::optional<int> Parse(const std::optional<QByteArray>& bytes, const QString& signature)
{
    if (!bytes)
        return std::nullopt;
    const QList<QByteArray> lines = bytes->split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != signature)
        return std::nullopt;
    bool ok = false;
    const int height = lines[1].toInt(&ok);
    if (!ok || height < 0 || height > MaxHeight)
        return std::nullopt;
    return height;
}

} // namespace

std::optional<int> Read(const QString& file, const QString& signature)
{
    return Parse(BoundedFile::Read(file, MaxFileSize).Bytes, signature);
}

void Write(const QString& file, const QString& signature, int height)
{
    if (height < 0 || height > MaxHeight)
        return;
    // Only a file of our own is replaced: the saving file would follow a
    // link and put the cache in place of what it points at (a device, too).
    // A cache that is not written only costs the next start its early frame.
    struct stat link { };
    if (::lstat(NativePath::Encode(file).constData(), &link) == 0 && !S_ISREG(link.st_mode)) {
        qCWarning(lcSettings) << "dock height not cached: no regular file:" << file;
        return;
    }
    const BoundedFile::TReadResult old = BoundedFile::Read(file, MaxFileSize);
    if (!old.Bytes && old.Refusal != BoundedFile::TRefusal::Missing) {
        qCWarning(lcSettings) << "dock height not cached: unreadable:" << file;
        return;
    }
    if (Parse(old.Bytes, signature) == height)
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Contents(signature, height)) < 0 || !out.commit())
        qCWarning(lcSettings) << "dock height not cached:" << file << out.errorString();
}

} // namespace DockHeightCache
