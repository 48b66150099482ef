/*
 * Classifies FileName by its lower-cased extension. Each test computes the extension again, so
 * FileName may change between tests. The plug-ins' list is copied as a snapshot at construction,
 * so later changes to the plug-ins do not reach an existing object.
 */
#include "decode/TZorvinImageType.h"

TZorvinImageType::TZorvinImageType(const TPluginExtensions* susieExtensions)
    : SusieExtensions(susieExtensions ? susieExtensions->Snapshot() : nullptr)
{
}

TZorvinImageType::TZorvinImageType(const QString& fileName, const TPluginExtensions* susieExtensions)
    : FileName(fileName), SusieExtensions(susieExtensions ? susieExtensions->Snapshot() : nullptr)
{
}

const QStringList& TZorvinImageType::BuiltInExtensions()
{
    static const QStringList extensions{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"),
                                        QStringLiteral(".gif"), QStringLiteral(".ico"), QStringLiteral(".cur")};
    return extensions;
}

QString TZorvinImageType::ExtensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/a.b/file" gives "", as does a name with
    // no dot; "photo.JPG" gives ".jpg" and "file." gives ".".
    if (dot < 0 || dot < fileName.lastIndexOf(QLatin1Char('/')))
        return QString();
    return fileName.mid(dot).toLower();
}

QString TZorvinImageType::Extension() const
{
    return ExtensionOf(FileName);
}

bool TZorvinImageType::IsJpeg() const
{
    const QString ext = Extension();
    return ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg");
}

bool TZorvinImageType::IsBmp() const
{
    return Extension() == QLatin1String(".bmp");
}

bool TZorvinImageType::IsGif() const
{
    return Extension() == QLatin1String(".gif");
}

bool TZorvinImageType::IsIco() const
{
    return Extension() == QLatin1String(".ico");
}

bool TZorvinImageType::IsCur() const
{
    return Extension() == QLatin1String(".cur");
}

bool TZorvinImageType::IsSusie() const
{
    // Without a snapshot, no extension counts as a plug-in one.
    if (!SusieExtensions)
        return false;
    const QString ext = Extension();
    // A name without an extension never matches a plug-in, whatever the list holds.
    return !ext.isEmpty() && SusieExtensions->contains(ext, Qt::CaseInsensitive);
}

bool TZorvinImageType::IsSupported() const
{
    // The first test that holds ends the chain; each one computes the extension again.
    return IsSusie() || IsJpeg() || IsBmp() || IsGif() || IsIco() || IsCur();
}
