// The page commands on the real main window with our TIFF plug-in: a
// document's page number shows for a moment and stands in the position
// bar's hint, in the language in use, and goes when a picture of no pages
// follows.

#include <QtTest>

#include <QAction>
#include <QProcess>
#include <QSlider>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "platform/Lang.h"
#include "platform/TProfileFile.h"

// Each test gets a fresh sandbox and main window from init, and cleanup drops both, so one test's
// language or window state never reaches the next.
class PagesCommandTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        TProfileFile ini(Ini);
        // Points the plug-in directory setting at the build's plug-in folder before the window is
        // made, so the window opens the TIFF through the plug-in.
        ini.WriteString(QStringLiteral("Susie"), QStringLiteral("SPIDir"), QStringLiteral(ZORVIN_SPI_DIR));
        ini.Flush();
        QStringList pages;
        // Three solid-colour PNGs become the pages; each is named from its colour without the '#',
        // e.g. red gives "ff0000.png".
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QImage page(QSize(64, 48), QImage::Format_RGB32);
            page.fill(colour);
            pages << Dir->filePath(colour.name().mid(1) + QStringLiteral(".png"));
            QVERIFY(page.save(pages.back()));
        }
        // Appending a.tif makes the argument list the three PNGs followed by the output, so
        // ImageMagick's convert writes a three-page TIFF; a non-zero exit fails the test.
        QCOMPARE(QProcess::execute(QStringLiteral("convert"), pages << Folder + QStringLiteral("a.tif")), 0);
        // A single gray picture that the next-image command reaches after a.tif, so the test can
        // check a picture with no pages.
        QImage other(QSize(64, 48), QImage::Format_RGB32);
        other.fill(Qt::gray);
        QVERIFY(other.save(Folder + QStringLiteral("b.bmp")));
        Window = std::make_unique<TfrmMain>(Ini);
        Window->SetStartPath(Folder + QStringLiteral("a.tif"));
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    void cleanup()
    {
        Window.reset();
        // Puts back the built-in language, because the test switches to another one and the next
        // test expects the Japanese hint.
        Lang::Select(Lang::BuiltInId, {});
    }

    void thePageShowsInTheIndicatorAndThePositionBarsHint()
    {
        TZorvinView* view = Window->View();
        // TPagePosition holds a zero-based page and a page count: {0, 3} is shown as "1/3", and
        // {1, 3} later as "2/3".
        QTRY_COMPARE(view->Pages(), (TPagePosition{0, 3}));
        QVERIFY(view->PageIndicatorVisible());
        QCOMPARE(Window->PosBar()->toolTip(), QStringLiteral("ページ 1/3"));
        // Its moment over, the indicator goes (the wait only bounds a hang).
        QTRY_VERIFY_WITH_TIMEOUT(!view->PageIndicatorVisible(), 10000);

        const auto languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
        QVERIFY(Lang::Select(1033, languages));
        Act("actNextPage")->trigger();
        QTRY_COMPARE(view->Pages(), (TPagePosition{1, 3}));
        QVERIFY(view->PageIndicatorVisible());
        QCOMPARE(Window->PosBar()->toolTip(), QStringLiteral("page 2/3"));

        Act("actNextImage")->trigger();
        QTRY_VERIFY(Window->windowTitle().startsWith(Folder + QStringLiteral("b.bmp")));
        QCOMPARE(view->Pages(), TPagePosition{});
        QVERIFY(!view->PageIndicatorVisible());
        QCOMPARE(Window->PosBar()->toolTip(), QString());
        // The command stays enabled without pages, so the test triggers it and checks that the
        // position stays empty.
        QVERIFY2(Act("actNextPage")->isEnabled(), "enabled for any picture, doing nothing without pages");
        Act("actNextPage")->trigger();
        QCOMPARE(view->Pages(), TPagePosition{});
    }

private:
    QAction* Act(const char* name) const { return Window->Actions()[name]; }

    std::unique_ptr<TfrmMain> Window;
};

QTEST_MAIN(PagesCommandTest)
#include "pages_qtest.moc"
