/*
 * Tests the main window against a settings file in a per-test sandbox. Each test constructs
 * TfrmMain on the path Ini and checks what it applies or writes. The first checks how it opens.
 * The next two check that closing writes the options first and the window placement after, and
 * that a stored placement is restored. The last two check that destruction saves only when no
 * close came, and that a refused write is reported once through the ShowExitError hook instead of
 * a box.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "platform/TProfileFile.h"
#include "settings/uOption.h"

namespace {

// On failure QVERIFY and QCOMPARE record it and return from this helper only, so callers go on
// with whatever was written.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class MainWindowTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        // Runs before every test function, so each one starts from the sandbox MakeSandbox
        // prepares and a failure there stops the test.
        QVERIFY(MakeSandbox());
    }

    void opensWithCaptionClientSizeAndBlackArea()
    {
        TfrmMain window(Ini);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Zorvin Lite"));
        // An exact client size, independent of the frame the window system adds.
        QCOMPARE(window.centralWidget()->size(), QSize(542, 424));
        const QImage shot = window.centralWidget()->grab().toImage();
        // The middle of an empty view must be plain black, with no picture loaded.
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::black));
        QVERIFY(window.close());
    }

    void closingWritesTheSettingsAndThenThePlacement()
    {
        TfrmMain window(Ini);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(30, 40, 600, 400);
        // Showing and moving the window write nothing; only the close below creates the file.
        QVERIFY(!QFile::exists(Ini));
        QVERIFY(window.close());
        QVERIFY(QFile::exists(Ini));

        const TProfileFile ini(Ini);
        QVERIFY(ini.SectionExists(QStringLiteral("Option")));
        QCOMPARE(ini.ReadString(QStringLiteral("KeySettings"), QStringLiteral("NextImage"), {}),
                 QStringLiteral("Down"));
        // Window State 0 is the normal state; the maximized row below stores 1.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("State"), -1), 0);
        const QRect g = window.geometry();
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), -1), g.x());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Top"), -1), g.y());
        // Right and Bottom are stored as exclusive edges: a window at x 30 with width 600 stores
        // Right 630.
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Right"), -1),
                 g.x() + g.width());
        QCOMPARE(ini.ReadInteger(QStringLiteral("Window"), QStringLiteral("Bottom"), -1),
                 g.y() + g.height());
        const QString text = QString::fromUtf8(ini.Contents());
        // The placement section is written after the settings sections, so [SlideShow] comes first
        // in the text.
        QVERIFY(text.indexOf(QStringLiteral("[SlideShow]")) < text.indexOf(QStringLiteral("[Window]")));
        // An empty program list leaves no section behind.
        QVERIFY(!text.contains(QStringLiteral("[Programs]")));
    }

    void storedPlacementIsApplied_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");
        // Right 740 minus Left 40 gives width 700; Bottom 550 minus Top 50 gives height 500.
        QTest::newRow("normal") << QByteArray("[Window]\nState=0\nLeft=40\nTop=50\nRight=740\nBottom=550\n")
                                << QRect(40, 50, 700, 500) << false;
        // With SpecifyWindowSize on, the stored State=1 and edges are not used for maximizing or
        // size: the window is expected at 100,60 with size 799 x 599, not maximized.
        QTest::newRow("specified size")
            << QByteArray("[Option]\nSpecifyWindowSize=1\nSpecifiedWidth=800\nSpecifiedHeight=600\n"
                          "[Window]\nState=1\nLeft=100\nTop=60\nRight=300\nBottom=300\n")
            << QRect(100, 60, 799, 599) << false;
        QTest::newRow("maximized")
            << QByteArray("[Window]\nState=1\nLeft=40\nTop=50\nRight=740\nBottom=550\n")
            << QRect(40, 50, 700, 500) << true;
        // Right is the smallest int and Bottom equals Top, so the stored rectangle has no area;
        // the expected result is a 1 x 1 window at 40,50, and the missing State key reads as not
        // maximized.
        QTest::newRow("empty rectangle")
            << QByteArray("[Window]\nLeft=40\nTop=50\nRight=-2147483648\nBottom=50\n")
            << QRect(40, 50, 1, 1) << false;
    }

    void storedPlacementIsApplied()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        WriteFile(Ini, ini);
        {
            TfrmMain window(Ini);
            // Lowers the widget's minimum so a small stored size is not raised by it; the size
            // check below still widens both sides to minimumSizeHint, so a larger layout floor
            // cannot fail it.
            window.setMinimumSize(1, 1);
            // The placement is already applied by the constructor, before show.
            QCOMPARE(window.isMaximized(), maximized);
            // A maximized window's geometry is the maximized frame, so the stored rectangle is
            // compared with its normal geometry.
            const QRect normal = maximized ? window.normalGeometry() : window.geometry();
            QCOMPARE(normal.topLeft(), geometry.topLeft());
            QCOMPARE(normal.size().expandedTo(window.minimumSizeHint()),
                     geometry.size().expandedTo(window.minimumSizeHint()));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.isMaximized(), maximized);
            QVERIFY(window.close());
        }
        // Closing writes back what was applied.
        const TProfileFile saved(Ini);
        QCOMPARE(saved.ReadInteger(QStringLiteral("Window"), QStringLiteral("State"), -1),
                 maximized ? 1 : 0);
        // A maximized window writes back its normal rectangle, not the maximized frame: Left stays
        // 40 and Bottom 550.
        if (maximized) {
            QCOMPARE(saved.ReadInteger(QStringLiteral("Window"), QStringLiteral("Left"), -1), 40);
            QCOMPARE(saved.ReadInteger(QStringLiteral("Window"), QStringLiteral("Bottom"), -1), 550);
        }
    }

    // An exit that never closes the window (the event loop ended by a
    // signal) still saves, once, when the window is destroyed.
    void destructionSavesWhenNoCloseCame()
    {
        auto* window = new TfrmMain(Ini);
        window->Option().LoopList = true;
        // Deleting without a close must still save, and an option changed after construction must
        // reach the file.
        delete window;
        const TProfileFile ini(Ini);
        QCOMPARE(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("LoopList"), false), true);
        QVERIFY(ini.SectionExists(QStringLiteral("Window")));

        // Closing saved already; destruction must not write a second time.
        {
            TfrmMain closed(Ini);
            QVERIFY(closed.close());
            // The hand-written contents are a marker: any write when the window is destroyed at
            // the end of this scope would replace them.
            WriteFile(Ini, "[Option]\nLoopList=0\n");
        }
        QFile file(Ini);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Option]\nLoopList=0\n"));
    }

    // A settings file that cannot be written at exit (a folder in its place:
    // refused even where the tests run as root) is named in a box, once; the
    // window still closes and the folder stays.
    void refusedWriteAtExitIsTold()
    {
        // A directory takes the place of the settings file, which must be Dir/Zorvin.ini for this
        // to block it; the last check confirms it is still a directory.
        QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("Zorvin.ini")));
        QStringList told;
        {
            TfrmMain window(Ini);
            // The hook replaces the message box and records caption and text joined by a bar, so
            // the count of reports can be checked.
            window.ShowExitError = [&told](const QString& text, const QString& caption) {
                told << caption + QLatin1Char('|') + text;
            };
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(window.close());
            QCOMPARE(told, QStringList{QStringLiteral("Zorvin Lite|") + Ini + QStringLiteral(" に書き込めません")});
            // SaveFailure returns the same text that was shown.
            QCOMPARE(QStringLiteral("Zorvin Lite|") + window.SaveFailure(), told.value(0));
        }
        QCOMPARE(told.size(), 1);  // the window's end saves nothing twice
        QVERIFY(QFileInfo(Ini).isDir());
    }

private:
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class lives in this file.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_qtest.moc"
