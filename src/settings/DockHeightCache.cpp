#include "settings/DockHeightCache.h"

#include <QFile>
#include <QSaveFile>

namespace DockHeightCache {

namespace {

// Line 1: the signature; line 2: the height in pixels.
QByteArray Contents(const QString& signature, int height)
{
    return signature.toUtf8() + '\n' + QByteArray::number(height) + '\n';
}

} // namespace

std::optional<int> Read(const QString& file, const QString& signature)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = in.read(4096).split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != signature)
        return std::nullopt;
    bool ok = false;
    const int height = lines[1].toInt(&ok);
    if (!ok || height < 0 || height > MaxHeight)
        return std::nullopt;
    return height;
}

void Write(const QString& file, const QString& signature, int height)
{
    if (height < 0 || height > MaxHeight || Read(file, signature) == height)
        return;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly) && out.write(Contents(signature, height)) >= 0)
        out.commit();
}

} // namespace DockHeightCache
