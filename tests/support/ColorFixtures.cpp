/*
 * Builds the inputs and reference results for the colour tests: a synthetic picture, JPEG and GIF
 * files written by Pillow through a python3 subprocess, GIF bytes with an ICC extension spliced
 * in, a Pillow ImageCms conversion, and a per-channel difference. Each Pillow step first saves its
 * input as a PNG in one shared scratch folder and passes all paths as arguments to an inline
 * script. Any failure of that process throws std::runtime_error carrying its standard error.
 * SavedProfile turns a littleCMS profile handle into bytes and closes the handle.
 */
#include "ColorFixtures.h"

#include <QColor>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "TestFiles.h"

#include <lcms2.h>

namespace ColorFixtures {

QByteArray SavedProfile(void* profile)
{
    // The first call passes no buffer and only asks for the size; the second writes into an array
    // of exactly that size.
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray icc(qsizetype(size), '\0');
    if (size == 0 || !cmsSaveProfileToMem(profile, icc.data(), &size))
        icc.clear();
    // The handle is closed on every path, failure included, so the caller must not use it
    // afterwards.
    cmsCloseProfile(profile);
    return icc;
}

namespace {

void RunPython(const QString& script, const QStringList& args)
{
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", script} + args);
    // A timeout of 120 s, a crash or a nonzero exit code all throw.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        throw std::runtime_error("Pillow failed: " + python.readAllStandardError().toStdString());
}

QTemporaryDir& Scratch()
{
    // A function-local static holds one folder that is made on first use and removed at program
    // exit, so fixed names are overwritten: every PillowConvert call reuses converted.png.
    static QTemporaryDir dir;
    return dir;
}

// A lossless copy of the picture for Pillow to read.
QString SavedPng(const QImage& picture, const QString& name)
{
    const QString path = Scratch().filePath(name);
    if (!picture.convertToFormat(QImage::Format_RGB32).save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

} // namespace

QString Profile(const QString& name)
{
    return "/usr/share/color/icc/colord/" + name + ".icc";
}

QImage Pattern(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, QColor::fromHsl(359 * x / std::max(1, width - 1), 255,
                                                   255 * y / std::max(1, height - 1))
                                       .rgb());
    const QRgb corner[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128),
                           qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(200, 150, 100)};
    // Up to seven fixed colours overwrite the start of row 0, fewer when the picture is narrower.
    for (int i = 0; i < int(std::size(corner)) && i < width; ++i)
        picture.setPixel(i, 0, corner[i]);
    return picture;
}

void WriteJpeg(const QString& path, const QImage& picture, const QString& iccPath)
{
    // An empty iccPath reaches the script as an empty sys.argv[3], so icc is None and no profile
    // is written.
    RunPython("import sys\n"
              "from PIL import Image\n"
              "im = Image.open(sys.argv[1]).convert('RGB')\n"
              "icc = open(sys.argv[3], 'rb').read() if sys.argv[3] else None\n"
              "im.save(sys.argv[2], quality=95, subsampling=0, icc_profile=icc)\n",
              {SavedPng(picture, "jpeg-source.png"), path, iccPath});
}

void WriteGif(const QString& path, const QList<QImage>& frames)
{
    QStringList args{path};
    for (int i = 0; i < frames.size(); ++i)
        args << SavedPng(frames[i], QString("gif-frame-%1.png").arg(i));
    RunPython("import sys\n"
              "from PIL import Image\n"
              "frames = [Image.open(p).convert('RGB').quantize(256) for p in sys.argv[2:]]\n"
              "frames[0].save(sys.argv[1], save_all=len(frames) > 1, append_images=frames[1:],\n"
              "               duration=100, loop=0)\n",
              args);
}

QByteArray WithGifProfile(const QByteArray& gif, const QByteArray& icc)
{
    // Byte 10 is the packed field of the GIF logical screen descriptor: its high bit marks a
    // global colour table of 3·2^(n+1) bytes. For n = 7 that is 3 * (2 << 7) = 768, and 13 + table
    // is the offset of the first block after that table.
    const uint8_t packed = uint8_t(gif.at(10));
    const int table = (packed & 0x80) ? 3 * (2 << (packed & 7)) : 0;
    // The extension introducer 0x21, the application label 0xFF and block size 11, followed by the
    // 11-byte identifier, 14 bytes in all.
    QByteArray extension("\x21\xFF\x0B" "ICCRGBG1" "012", 14);
    // The profile goes into data sub-blocks of at most 255 bytes, each led by its length. A
    // 600-byte profile gives 255, 255 and 90, and the zero byte appended after the loop ends the
    // chain.
    for (qsizetype at = 0; at < icc.size(); at += 255) {
        const QByteArray block = icc.mid(at, 255);
        extension.append(char(block.size())).append(block);
    }
    extension.append('\0');
    return QByteArray(gif).insert(13 + table, extension);
}

QImage PillowConvert(const QImage& picture, const QString& sourceIcc, const QString& monitorIcc)
{
    const QString out = Scratch().filePath("converted.png");
    // An empty source or monitor path selects Pillow's built-in sRGB profile in the script.
    RunPython("import sys\n"
              "from PIL import Image, ImageCms\n"
              "def profile(path):\n"
              "    return ImageCms.getOpenProfile(path) if path else ImageCms.createProfile('sRGB')\n"
              "im = Image.open(sys.argv[1]).convert('RGB')\n"
              "out = ImageCms.profileToProfile(im, profile(sys.argv[3]), profile(sys.argv[4]),\n"
              "                                renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC)\n"
              "out.save(sys.argv[2])\n",
              {SavedPng(picture, "convert-source.png"), out, sourceIcc, monitorIcc});
    return QImage(out).convertToFormat(QImage::Format_RGB32);
}

int MaxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int most = 0;
    for (int y = 0; y < left.height(); ++y) {
        // Reading scanlines as QRgb arrays relies on both pictures having been converted to
        // Format_RGB32 just above.
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            most = std::max({most, std::abs(qRed(l[x]) - qRed(r[x])),
                             std::abs(qGreen(l[x]) - qGreen(r[x])), std::abs(qBlue(l[x]) - qBlue(r[x]))});
    }
    return most;
}

} // namespace ColorFixtures
