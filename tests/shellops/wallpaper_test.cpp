// The wallpaper file for each style, and the desktops' own setters run for
// real against stand-ins on PATH that record their arguments.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "shellops/Wallpaper.h"

namespace {

using namespace Wallpaper;

struct FileCase {
    const char* Title;
    QSize Picture;
    TStyle Style;
    QSize Screen;
    QSize Written;
};

// Centre and Tile write the picture at its own size. Fit scales up or down by the smaller of width
// and height ratio. For 800 x 600 on 1280 x 1024, 1280/800 = 1.6 is below 1024/600, about 1.71,
// giving 1280 x 960. For 4000 x 1000 on 1920 x 1080 the ratio is 0.48, giving 1920 x 480.
TEST(Wallpaper, TheFileForEachStyleAndAspect)
{
    const FileCase cases[] = {
        {"centred: its own size", {800, 600}, Centre, {1280, 1024}, {800, 600}},
        {"tiled: its own size", {64, 48}, Tile, {1280, 1024}, {64, 48}},
        {"fit, landscape", {800, 600}, Fit, {1280, 1024}, {1280, 960}},
        {"fit, portrait", {600, 800}, Fit, {1280, 1024}, {768, 1024}},
        {"fit, square on a landscape screen", {500, 500}, Fit, {1920, 1080}, {1080, 1080}},
        {"fit, reduced", {4000, 1000}, Fit, {1920, 1080}, {1920, 480}},
    };
    QTemporaryDir dir;
    // One path serves every case, so each write replaces the last.
    const QString path = dir.filePath(FileName);
    for (const FileCase& c : cases) {
        QImage picture(c.Picture, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 230));
        QString error;
        ASSERT_TRUE(WriteFile(picture, c.Style, c.Screen, path, &error)) << c.Title << error.toStdString();
        const QImage written(path, "BMP");
        EXPECT_EQ(written.size(), c.Written) << c.Title;
        // The centre pixel is checked so that the content, not just the size, is known to have
        // survived scaling.
        EXPECT_EQ(written.pixel(written.width() / 2, written.height() / 2), qRgb(10, 120, 230)) << c.Title;
    }
}

TEST(Wallpaper, AFailedWriteLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(FileName);
    TestFiles::Write(path, "old wallpaper");
    QString error;
    EXPECT_FALSE(WriteFile(QImage(), Fit, {1920, 1080}, path, &error));
    EXPECT_FALSE(WriteFile(QImage(0, 0, QImage::Format_RGB32), Centre, {1920, 1080}, path, &error));
    // A null image and a zero-sized one are both refused, and the old file stays.
    EXPECT_EQ(TestFiles::Read(path), QByteArray("old wallpaper"));
    // A picture wider than the scaler allows once fitted to a tiny screen.
    EXPECT_FALSE(WriteFile(QImage(2, 2, QImage::Format_RGB32), Fit, {0, 0}, path, &error));
    EXPECT_EQ(TestFiles::Read(path), QByteArray("old wallpaper"));
    // Only the wallpaper file remains: the failed writes leave no temporary copy behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{FileName}) << "no temporary file left";
}

TEST(Wallpaper, DesktopsByTheNameTheSessionReports)
{
    // The session name may be a colon-separated list, as in ubuntu:GNOME. An empty or unknown name
    // gives Other.
    const std::pair<const char*, TDesktop> cases[] = {
        {"GNOME", TDesktop::Gnome}, {"ubuntu:GNOME", TDesktop::Gnome}, {"X-Cinnamon", TDesktop::Cinnamon},
        {"MATE", TDesktop::Mate},   {"XFCE", TDesktop::Xfce},          {"KDE", TDesktop::Kde},
        {"", TDesktop::Other},      {"i3", TDesktop::Other},
    };
    for (const auto& [name, desktop] : cases)
        EXPECT_EQ(DesktopFromName(name), desktop) << name;
}

// Stand-ins for the desktops' tools: each appends its name and arguments,
// one per line, to the log; xfconf-query lists two monitors' properties.
class DesktopTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Log = Dir.filePath("log");
        for (const char* tool : {"gsettings", "xfconf-query", "dbus-send"}) {
            const QString script = Dir.filePath(QString("bin/") + tool);
            QByteArray body = "#!/bin/sh\n{ echo \"$(basename \"$0\")\"; for a in \"$@\"; do echo \"  $a\"; done; } >> '"
                + Log.toUtf8() + "'\n";
            // Answers the listing call, the one with -l as third argument, with three properties
            // across two monitors. The color-style one must never be written.
            if (QByteArray(tool) == "xfconf-query")
                body += "if [ \"$3\" = -l ]; then printf '/backdrop/screen0/monitorHDMI-1/workspace0/last-image\\n"
                        "/backdrop/screen0/monitorHDMI-1/workspace0/color-style\\n"
                        "/backdrop/screen0/monitoreDP-1/workspace0/last-image\\n'; fi\n";
            TestFiles::Write(script, body);
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        OldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Dir.filePath("bin")) + ":" + OldPath);
    }
    void TearDown() override { qputenv("PATH", OldPath); }

    // Each call is the tool's name on one line, then each argument on its own line indented two
    // spaces.
    QStringList Calls() const { return QString::fromUtf8(TestFiles::Read(Log)).split('\n', Qt::SkipEmptyParts); }

    QTemporaryDir Dir;
    QString Log;
    QByteArray OldPath;
};

TEST_F(DesktopTools, EachDesktopGetsThePictureAndItsPlacement)
{
    const QString path = "/home/u/zorvin/wallpaper.bmp";
    struct Case {
        const char* Title;
        TDesktop Desktop;
        TStyle Style;
        QStringList Calls;
    };
    // Each desktop has its own word for a style: Fit is scaled, Tile is wallpaper, Centre is
    // centered. GNOME also sets the dark-mode URI, and MATE takes a plain path rather than a file
    // URL.
    const Case cases[] = {
        {"GNOME, scaled", TDesktop::Gnome, Fit,
         {"gsettings", "  set", "  org.gnome.desktop.background", "  picture-options", "  scaled",
          "gsettings", "  set", "  org.gnome.desktop.background", "  picture-uri", "  file://" + path,
          "gsettings", "  set", "  org.gnome.desktop.background", "  picture-uri-dark", "  file://" + path}},
        {"MATE, tiled", TDesktop::Mate, Tile,
         {"gsettings", "  set", "  org.mate.background", "  picture-options", "  wallpaper",
          "gsettings", "  set", "  org.mate.background", "  picture-filename", "  " + path}},
        {"Cinnamon, centred", TDesktop::Cinnamon, Centre,
         {"gsettings", "  set", "  org.cinnamon.desktop.background", "  picture-options", "  centered",
          "gsettings", "  set", "  org.cinnamon.desktop.background", "  picture-uri", "  file://" + path}},
    };
    for (const Case& c : cases) {
        QFile::remove(Log);
        EXPECT_TRUE(ApplyToDesktop(c.Desktop, path, c.Style, SystemRunner())) << c.Title;
        EXPECT_EQ(Calls(), c.Calls) << c.Title;
    }

    QFile::remove(Log);
    EXPECT_TRUE(ApplyToDesktop(TDesktop::Xfce, path, Tile, SystemRunner()));
    const QStringList xfce = Calls();
    // Each monitor named by the listing gets its last-image written and an image-style created as
    // an int, with 2 expected for Tile.
    for (const char* monitor : {"monitorHDMI-1", "monitoreDP-1"}) {
        const QString base = QString("  /backdrop/screen0/%1/workspace0/").arg(monitor);
        EXPECT_TRUE(xfce.contains(base + "last-image")) << monitor;
        const qsizetype style = xfce.indexOf(base + "image-style");
        ASSERT_GE(style, 0) << monitor;
        EXPECT_EQ(xfce.mid(style + 1, 4), QStringList({"  --create", "  -t", "  int", "  -s"}));
        EXPECT_EQ(xfce.value(style + 5), "  2") << "tiled";
    }
    EXPECT_FALSE(xfce.contains("  /backdrop/screen0/monitorHDMI-1/workspace0/color-style"));

    QFile::remove(Log);
    const QString odd = R"(/home/u/a "b" \c.bmp)";
    // The path's blanks, quotes and backslash come out percent-encoded in a file URL inside the
    // script, as the check on the last line shows.
    EXPECT_TRUE(ApplyToDesktop(TDesktop::Kde, odd, Centre, SystemRunner()));
    const QStringList kde = Calls();
    // Eight lines: dbus-send and its seven arguments, with the method at index 6 and the script
    // last.
    ASSERT_EQ(kde.size(), 8);
    EXPECT_EQ(kde[0], "dbus-send");
    EXPECT_EQ(kde[6], "  org.kde.PlasmaShell.evaluateScript");
    EXPECT_TRUE(kde[7].contains(R"(d.writeConfig("Image", "file:///home/u/a%20%22b%22%20%5Cc.bmp"))")) << kde[7].toStdString();
    EXPECT_TRUE(kde[7].contains(R"(d.writeConfig("FillMode", 6))"));

    // Other has no setter, so the answer is false.
    EXPECT_FALSE(ApplyToDesktop(TDesktop::Other, path, Fit, SystemRunner()));
}

TEST_F(DesktopTools, AFailingToolIsReported)
{
    TestFiles::Write(Dir.filePath("bin/gsettings"), "#!/bin/sh\nexit 1\n");
    QFile::setPermissions(Dir.filePath("bin/gsettings"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(ApplyToDesktop(TDesktop::Gnome, "/w.bmp", Fit, SystemRunner()));
}

} // namespace

namespace {

// Under Wayland the X root window (Xwayland's, if any) is seen by nobody:
// without a desktop setter the answer is none, never the root window.
TEST(Wallpaper, TheSetterOfEachSessionKind)
{
    const struct {
        const char* desktop;
        bool wayland;
        Wallpaper::TSetter expected;
    } cases[] = {
        {"GNOME", true, Wallpaper::TSetter::Desktop},
        {"KDE", false, Wallpaper::TSetter::Desktop},
        {"", false, Wallpaper::TSetter::RootWindow},
        {"sway", false, Wallpaper::TSetter::RootWindow},
        {"", true, Wallpaper::TSetter::None},
        {"sway", true, Wallpaper::TSetter::None},
    };
    // A recognised desktop uses its own setter even under Wayland. Otherwise an X session gets the
    // root window and a Wayland session gets none.
    for (const auto& c : cases) {
        const auto desktop = Wallpaper::DesktopFromName(QString::fromLatin1(c.desktop));
        EXPECT_EQ(Wallpaper::SetterFor(desktop, c.wayland), c.expected) << c.desktop << " wayland " << c.wayland;
    }
}

} // namespace
