#pragma once

// What the tests of our format plug-ins share: the plug-ins loaded from the
// build folder as the viewer loads them, source pictures, the reference tools
// run in a temporary folder, and decoding through the host.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

#include "decode/LocalMemory.h"
#include "decode/SPIBmp.h"
#include "decode/SPIs.h"

inline const QString BuildDir = QStringLiteral(ZORVIN_SPI_DIR);
constexpr uint32_t Back = 0x00336699;  // 0x00BBGGRR: what transparency shows

enum class TSource { Color, ColorAlpha, BinaryAlpha, Gray, BlackWhite };

// A picture of the given size (odd sizes catch row padding), straight alpha.
inline QImage Source(TSource kind, int variant = 0, QSize size = QSize(61, 37))
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int i = (x / 4 + y / 3 + variant) % 16;
            const int r = (i * 53) & 255, g = (i * 97 + 40) & 255, b = (i * 29 + 200) & 255;
            const int gray = (x * 4 + y * 3 + variant * 50) & 255;
            QRgb c = qRgb(r, g, b);
            switch (kind) {
            case TSource::Color: break;
            case TSource::ColorAlpha: c = qRgba(r, g, b, (x * 17 + y * 5) & 255); break;
            case TSource::BinaryAlpha: c = qRgba(r, g, b, (x + y) % 5 == 0 ? 0 : 255); break;
            case TSource::Gray: c = qRgb(gray, gray, gray); break;
            case TSource::BlackWhite: c = (x + y) % 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); break;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// What the viewer shows for a straight-alpha picture on Back.
inline QImage OnBack(const QImage& source)
{
    QImage out(source.size(), QImage::Format_RGB32);
    const int br = Back & 0xFF, bg = (Back >> 8) & 0xFF, bb = (Back >> 16) & 0xFF;
    auto blend = [](int c, int b, int a) { return (c * a + b * (255 - a) + 127) / 255; };
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = source.pixel(x, y);
            const int a = qAlpha(p);
            out.setPixel(x, y, qRgb(blend(qRed(p), br, a), blend(qGreen(p), bg, a), blend(qBlue(p), bb, a)));
        }
    }
    return out;
}

// The two blocks of a 32-bit top-down picture as a plug-in delivers them
// (B, G, R, straight alpha), both freed.
inline QImage TakeBlocks(HLOCAL info, HLOCAL bits)
{
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LocalLock(info));
    const int w = int(header->biWidth), h = int(-header->biHeight);
    QImage image(w, h, QImage::Format_ARGB32);
    const auto* from = static_cast<const uint8_t*>(LocalLock(bits));
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), from + size_t(y) * w * 4, size_t(w) * 4);
    LocalUnlock(bits);
    LocalUnlock(info);
    LocalFree(info);
    LocalFree(bits);
    return image;
}

// The largest difference of one channel between the two, or 256 when the
// sizes differ.
inline int MaxDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

class TPluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The plug-ins bind the LocalAlloc family to the test program: one
        // reference keeps it linked in.
        LocalFree(nullptr);
        Plugins = std::make_unique<TSPIs>();
        Plugins->Search(BuildDir + "*.spi");
        ASSERT_GE(Plugins->Count(), 5);
    }

    QString File(const QString& name) const { return Dir.path() + "/" + name; }

    // Runs a tool; false (with the output in the failure) when it fails.
    bool Run(const QString& program, const QStringList& args)
    {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            ADD_FAILURE() << program.toStdString() << " is missing (scripts/deps.sh installs it)";
            return false;
        }
        QProcess p;
        p.setWorkingDirectory(Dir.path());
        p.start(program, args);
        p.waitForFinished(120000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                          << p.readAllStandardError().toStdString();
            return false;
        }
        return true;
    }

    // Runs the commands in turn; false after the first that fails.
    bool RunAll(const std::vector<QStringList>& commands)
    {
        for (const QStringList& command : commands) {
            if (!Run(command.front(), command.mid(1)))
                return false;
        }
        return true;
    }

    // A picture a reference tool wrote, as the viewer would show it.
    QImage Reference(const QString& name) const
    {
        return OnBack(QImage(File(name)).convertToFormat(QImage::Format_ARGB32));
    }

    // Decodes the data the way the viewer's reader does: every enabled
    // plug-in in collection order, no file name.
    QImage Decode(const QByteArray& bytes, std::function<bool(int)> progress = {})
    {
        TInSPIAbleData job(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        job.BackColor = Back;
        job.OnProgress = std::move(progress);
        QImage picture = job.Decode(Plugins->GetSPIs(QString()));
        // Our plug-ins' rows become the picture without a copy; the block
        // goes with the picture.
        const QImage copy = picture.copy();
        picture = QImage();
        EXPECT_EQ(LocalMemoryBlockCount(), 0u);
        return copy;
    }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Raw interleaved samples for raw2tiff: 8 or 16 bits (little-endian),
    // RGB or gray.
    void WriteRaw(const QString& name, const QImage& image, bool gray, bool sixteen)
    {
        QByteArray raw;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int values[3] = {qRed(p), qGreen(p), qBlue(p)};
                for (int c = 0; c < (gray ? 1 : 3); ++c) {
                    raw += char(values[c]);
                    if (sixteen)
                        raw += char(values[c]);  // v × 257, little-endian
                }
            }
        }
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(raw);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TSPIs> Plugins;
};
