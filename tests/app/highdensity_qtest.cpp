// The main window on a screen of twice the density (QT_SCALE_FACTOR=2, set
// before the application starts): the image area's picture has the screen's
// pixels and reaches the screen one to one, pictures are decoded for the
// screen's pixels, and the overview's thumbnail is made at the screen's
// pixels too, not enlarged from half as many.

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QScreen>

#include "WindowTestBase.h"
#include "app/TImageArea.h"
#include "app/uMain.h"
#include "decode/DecodeParams.h"
#include "display/uZorvinView.h"
#include "display/ui/uOverviewWin.h"

class HighDensityTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init() { QVERIFY(MakeSandbox()); }
    void cleanup() { Window.reset(); }

    // A 1-pixel checkerboard at actual size, as the area paints it.
    void theAreaShowsPicturePixelsOneToOne()
    {
        QImage board(120, 80, QImage::Format_RGB32);
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x)
                board.setPixel(x, y, (x + y) % 2 ? 0xffffffff : 0xff000000);
        QVERIFY(board.save(Folder + QStringLiteral("a.bmp"), "BMP"));
        ShowFolder();
        TImageArea* area = Window->Area();
        QCOMPARE(area->devicePixelRatioF(), 2.0);
        QCOMPARE(area->Picture().size(), area->size() * 2);
        QTRY_VERIFY(Window->windowTitle().contains(QStringLiteral(" 100% ")));

        const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), area->size() * 2);
        const QPoint centre(shown.width() / 2, shown.height() / 2);
        for (int y = centre.y() - 20; y < centre.y() + 20; ++y) {
            for (int x = centre.x() - 20; x < centre.x() + 20; ++x) {
                const QRgb here = shown.pixel(x, y);
                QVERIFY2(here == 0xffffffff || here == 0xff000000, qPrintable(QStringLiteral("grey at %1,%2").arg(x).arg(y)));
                QVERIFY2(here != shown.pixel(x + 1, y), qPrintable(QStringLiteral("a block at %1,%2").arg(x).arg(y)));
                QVERIFY2(here != shown.pixel(x, y + 1), qPrintable(QStringLiteral("a block at %1,%2").arg(x).arg(y)));
            }
        }
    }

    // Pictures are decoded for the screen's own pixels (a JPEG reduced at
    // decode to fit the screen): the screen's size at twice the density.
    void picturesAreDecodedForTheScreensPixels()
    {
        Window = std::make_unique<TfrmMain>(Ini);
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QCOMPARE(Window->DecodeParams().ScreenSize, screen->size() * 2);
    }

    // 400 x 300 in a box of 200 x 170: a 200 x 150 window whose thumbnail has
    // 400 x 300 screen pixels.
    void theOverviewThumbnailHasTheScreensPixels()
    {
        QImage picture(400, 300, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        QVERIFY(picture.save(Folder + QStringLiteral("a.bmp"), "BMP"));
        QFile ini(Ini);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[OverView]\nWidth=200\nHeight=170\nX=10\nY=20\nBaseSpot=0\n");
        ini.close();
        ShowFolder();
        Window->Actions()["actShowOverview"]->trigger();
        QVERIFY(Window->Overview());
        QTRY_VERIFY(!Window->Overview()->Thumbnail().isNull());
        const QImage& thumbnail = Window->Overview()->Thumbnail();
        QCOMPARE(thumbnail.size(), QSize(400, 300));
        QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(200, 150));
        QCOMPARE(Window->Overview()->size(), QSize(200, 150));
    }

private:
    void ShowFolder()
    {
        Window = std::make_unique<TfrmMain>(Ini);
        Window->SetStartPath(Folder);
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QTRY_VERIFY(Window->windowTitle().startsWith(Folder + QStringLiteral("a.bmp")));
    }

    std::unique_ptr<TfrmMain> Window;
};

int main(int argc, char* argv[])
{
    // Read once, when the application starts.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "highdensity_qtest.moc"
