// The title bar text built from the caption format.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/CaptionFormat.h"

using namespace Qt::StringLiterals;

namespace {

// Title names the failing row in the output of each EXPECT_EQ.
struct CaptionCase {
    const char* Title;
    QString Format;
    QString Expected;
};

TEST(Caption, FormatTokens)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/2006/";
    ASSERT_TRUE(QDir().mkpath(folder));
    // 1536 bytes show as 1 for both <size> and <size>KB, and 1023 bytes as 0, so the size is whole
    // KiB rounded down.
    for (const auto& [name, size] : {std::pair{"big.jpg", 1536}, {"small.jpg", 1023}}) {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    TCaptionValues v;
    v.Folder = folder;
    v.Name = "big.jpg";
    v.Zoom = 50;
    v.Index = 2;
    v.Count = 10;
    v.Width = 640;
    v.Height = 480;
    // Index 2 shows as 3, so <idx> counts from one; the title suffix is appended even to an empty
    // format, and tokens in the wrong case stay as typed.
    const CaptionCase cases[] = {
        {"default format", "<path><name>  [<idx>/<count>] <zoom>%",
         folder + "big.jpg  [3/10] 50% - Zorvin Lite"},
        {"folder name and size in KiB", "<curdir> <size>KB", "2006 1KB - Zorvin Lite"},
        {"size and dimensions", "<width>x<height> <size>", "640x480 1 - Zorvin Lite"},
        {"an empty format", "", " - Zorvin Lite"},
        {"tokens are case-sensitive", "<ZOOM> <Name>", "<ZOOM> <Name> - Zorvin Lite"},
        {"a token repeated", "<idx><idx>", "33 - Zorvin Lite"},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(CaptionFormat::Build(c.Format, v), c.Expected) << c.Title;
    // A file that could not be shown: its sides are unknown, not 0 x 0.
    TCaptionValues unknown = v;
    // Sides of -1 make <width> and <height> expand to nothing, leaving only the x.
    unknown.Width = unknown.Height = -1;
    EXPECT_EQ(CaptionFormat::Build("<name> <width>x<height>", unknown), "big.jpg x - Zorvin Lite");

    v.Name = "small.jpg";
    EXPECT_EQ(CaptionFormat::Build("<curdir> <size>KB", v), "2006 0KB - Zorvin Lite");
    v.Name = "missing.jpg";
    EXPECT_EQ(CaptionFormat::Build("<curdir> <size>KB", v), "2006 0KB - Zorvin Lite")
        << "a file that cannot be opened counts as -1 bytes, and -1 div 1024 is 0";
}

TEST(Caption, AValueIsNotSearchedForTheTokenItReplaced)
{
    TCaptionValues v;
    v.Folder = "/pics/<name>/";
    v.Name = "<path>.jpg";
    // <path> goes first; the <name> inside its value is then replaced by the
    // later token, but the value of <name> is not searched again.
    EXPECT_EQ(CaptionFormat::Build("<path>", v), "/pics/<path>.jpg/ - Zorvin Lite");
}

// Each C0 control becomes its control-picture symbol and DEL becomes U+2421, while C1 controls
// become U+FFFD and the line and paragraph separators U+2424. A ␊ already in a name and non-ASCII
// text pass through unchanged.
TEST(Caption, ControlCharactersShowAsSymbols)
{
    const std::pair<QString, QString> cases[] = {
        {"plain.jpg", "plain.jpg"},
        {"two\nlines.jpg", u"two\u240Alines.jpg"_s},
        {"tab\there\r.jpg", u"tab\u2409here\u240D.jpg"_s},
        {QString("nul") + QChar(0) + "x", u"nul\u2400x"_s},
        {u"esc\x1B del\x7F"_s, u"esc\u241B del\u2421"_s},
        {u"c1\u0085 \u009F"_s, u"c1\uFFFD \uFFFD"_s},
        {u"line\u2028para\u2029"_s, u"line\u2424para\u2424"_s},
        {u"写真 é ␊.jpg"_s, u"写真 é ␊.jpg"_s},
    };
    for (const auto& [raw, shown] : cases)
        EXPECT_EQ(CaptionFormat::VisibleControls(raw), shown) << raw.toStdString();

    // In the title: the folder and the name alike, and nothing else changes.
    TCaptionValues v;
    v.Folder = "/pics/a\nb/";
    v.Name = "c\td.jpg";
    EXPECT_EQ(CaptionFormat::Build("<path><name>", v), u"/pics/a\u240Ab/c\u2409d.jpg - Zorvin Lite"_s);
}

TEST(Caption, FolderName)
{
    EXPECT_EQ(CaptionFormat::FolderName("/home/me/Photos/"), "Photos");
    // The root has no last folder, so the name is empty.
    EXPECT_EQ(CaptionFormat::FolderName("/"), "");
}

} // namespace
