/*
 * Helpers for tests that work on files: byte writing and reading that throw std::runtime_error,
 * and two JPEG makers that run outside tools. One runs python3 with Pillow to make a solid picture
 * with an EXIF orientation; the other runs exiftool to embed a thumbnail. Both wait at most 60 s,
 * and a timeout, crash or nonzero exit throws with the tool's standard error.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

namespace TestFiles {

void Write(const QString& path, const QByteArray& bytes)
{
    // The mkpath result is not checked; a folder that cannot be made shows up as the open failing
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure as well as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read test file " + path.toStdString());
    return file.readAll();
}

void WriteCameraJpeg(const QString& path, int width, int height, int orientation, bool redQuarter)
{
    QProcess python;
    // In the script, argv[2:6] are width, height, orientation and the red flag, and tag 0x0112 is
    // EXIF Orientation. If the segment right after the start marker is APP0 (FF E0), it is cut
    // out. Its big-endian length at bytes 4–5 includes the length field itself, so data[4 +
    // length:] begins at the next marker.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys\n"
                  "from PIL import Image\n"
                  "w, h, o, red = (int(a) for a in sys.argv[2:6])\n"
                  "im = Image.new('RGB', (w, h), (0, 0, 255))\n"
                  "if red:\n"
                  "    im.paste((255, 0, 0), (0, 0, w // 2, h // 2))\n"
                  "exif = Image.Exif()\n"
                  "exif[0x0112] = o\n"
                  "im.save(sys.argv[1], quality=90, exif=exif)\n"
                  "data = open(sys.argv[1], 'rb').read()\n"
                  "if data[2:4] == b'\\xff\\xe0':\n"
                  "    data = data[:2] + data[4 + int.from_bytes(data[4:6], 'big'):]\n"
                  "open(sys.argv[1], 'wb').write(data)\n",
                  path, QString::number(width), QString::number(height), QString::number(orientation),
                  QString::number(redQuarter ? 1 : 0)});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("cannot make test JPEG " + path.toStdString() + ": "
                                 + python.readAllStandardError().toStdString());
}

void WriteJpegWithThumbnail(const QString& path, const QImage& picture, const QImage& thumbnail, bool bigEndian,
                            int orientation)
{
    const QString thumbPath = path + QStringLiteral(".thumb.jpg");
    // The thumbnail is saved next to the output under a .thumb.jpg suffix so exiftool can read it
    // from a file.
    if (!picture.save(path, "JPEG", 90) || !thumbnail.save(thumbPath, "JPEG", 90))
        throw std::runtime_error("cannot write test JPEG " + path.toStdString());
    // -JFIF:all= strips the JFIF segment, -ThumbnailImage<= loads the thumbnail from the file, and
    // MM selects big-endian order while II selects little-endian. -overwrite_original keeps no
    // backup copy.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-n"), QStringLiteral("-overwrite_original"),
                     QStringLiteral("-JFIF:all="), QStringLiteral("-ThumbnailImage<=") + thumbPath,
                     QStringLiteral("-ExifByteOrder=") + (bigEndian ? QStringLiteral("MM") : QStringLiteral("II"))};
    if (orientation != 0)
        args << QStringLiteral("-Orientation=%1").arg(orientation);
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"), args << path);
    const bool done = exiftool.waitForFinished(60000) && exiftool.exitStatus() == QProcess::NormalExit
                      && exiftool.exitCode() == 0;
    // The temporary thumbnail is removed before the result is checked, so it is gone on failure
    // too.
    QFile::remove(thumbPath);
    if (!done)
        throw std::runtime_error("exiftool cannot embed a thumbnail in " + path.toStdString() + ": "
                                 + exiftool.readAllStandardError().toStdString());
}

} // namespace TestFiles
