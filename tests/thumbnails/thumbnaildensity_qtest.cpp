// The grid and the strip on a screen of twice the density (QT_SCALE_FACTOR=2,
// set before the application starts): the cells ask for large thumbnails,
// and a thumbnail of single-pixel detail reaches the screen one to one,
// neither enlarged from a normal one nor blurred between device pixels.

#include <QtTest>

#include <QApplication>
#include <QTemporaryDir>
#include <functional>

#include "thumbnails/ThumbnailProvider.h"
#include "thumbnails/ui/ThumbnailCell.h"
#include "thumbnails/ui/ThumbnailGrid.h"
#include "thumbnails/ui/ThumbnailStrip.h"

// Each test slot runs between init and cleanup, so every slot gets a fresh temporary folder, a
// fresh checkerboard file and a fresh provider whose cache sits inside that folder.
class ThumbnailDensityTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Held by pointer so that cleanup can choose when the folder is removed.
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        // A checkerboard of single pixels, the large thumbnail's own size.
        QImage board(256, 256, QImage::Format_RGB32);
        // (x + y) % 2 flips at every step along x and along y, so no pixel shares its colour with
        // its right or lower neighbour, which is what the final loop checks for.
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x)
                board.setPixel(x, y, (x + y) % 2 ? 0xffffffff : 0xff000000);
        // BMP is lossless, so the single-pixel pattern is stored exactly; a lossy format would
        // smear it before any thumbnail is made.
        Board = Dir->path() + QStringLiteral("/board.bmp");
        QVERIFY(board.save(Board, "BMP"));
        Provider = std::make_unique<TThumbnailProvider>(
            TThumbnailMaker(TThumbnailCache(Dir->path() + QStringLiteral("/cache")), {}), 1);
    }

    void cleanup()
    {
        // The provider goes first, while its cache folder inside Dir still exists.
        Provider.reset();
        Dir.reset();
    }

    // Each view's cell, sized so that its square is 128 pixels: 256 device
    // pixels, which the large thumbnail fills one to one.
    void largeThumbnailsDrawnOneToOne()
    {
        // Each case gives the loop a way to build its view, to find the first cell's square and to
        // read the size the view chose, so one loop checks both views.
        struct Case {
            const char* name;
            std::function<QWidget*()> make;     // shows the board in its first cell
            std::function<QRect(QWidget*)> square; // the first cell's thumbnail square
            std::function<TThumbSize(QWidget*)> size;
        } cases[] = {
            {"grid",
             [this] {
                 auto* grid = new TThumbnailGrid(*Provider);
                 grid->resize(400, 400);
                 grid->SetFiles({Board}, 0);
                 return grid;
             },
             [](QWidget* w) {
                 auto* grid = static_cast<TThumbnailGrid*>(w);
                 // The grid's cell has a line of text below the thumbnail; its height plus one pad
                 // is cut from the bottom, and a pad from every side.
                 const int name = grid->viewport()->fontMetrics().height() + ThumbnailCellPad;
                 return grid->CellRect(0).adjusted(ThumbnailCellPad, ThumbnailCellPad, -ThumbnailCellPad,
                                                   -ThumbnailCellPad - name);
             },
             [](QWidget* w) { return static_cast<TThumbnailGrid*>(w)->ThumbSize(); }},
            {"strip",
             [this] {
                 auto* strip = new TThumbnailStrip(*Provider);
                 strip->resize(600, 136);
                 // The strip's cell has no text line, so only the pad is cut from each side.
                 strip->SetStripHeight(136);
                 strip->SetFiles({Board}, 0);
                 return strip;
             },
             [](QWidget* w) {
                 return static_cast<TThumbnailStrip*>(w)->CellRect(0).adjusted(ThumbnailCellPad, ThumbnailCellPad,
                                                                              -ThumbnailCellPad, -ThumbnailCellPad);
             },
             [](QWidget* w) { return static_cast<TThumbnailStrip*>(w)->ThumbSize(); }},
        };
        for (const Case& c : cases) {
            // The view is deleted at the end of each pass, but the provider is shared, so the
            // strip case may find the board already made by the grid case.
            std::unique_ptr<QWidget> view(c.make());
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view.get()));
            // Confirms that QT_SCALE_FACTOR from main took effect.
            QCOMPARE(view->devicePixelRatioF(), 2.0);
            // At ratio 2 a 128-pixel square covers 256 device pixels, so the view must ask for
            // Large.
            QCOMPARE(c.size(view.get()), TThumbSize::Large);
            // QTRY keeps polling while the thumbnail is made off the main thread; the Normal check
            // after it shows that no small thumbnail was ever asked for to be enlarged.
            QTRY_VERIFY2(!Provider->Thumbnail(Board, TThumbSize::Large).isNull(), c.name);
            QVERIFY2(Provider->Thumbnail(Board, TThumbSize::Normal).isNull(), c.name);

            auto* area = static_cast<QAbstractScrollArea*>(view.get())->viewport();
            // CellRect is in logical pixels; doubling it gives the position in the grabbed image,
            // which is in device pixels.
            const QPoint centre = c.square(view.get()).center() * 2;
            const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), area->size() * 2);
            // A 40 by 40 window around the centre stays well inside the 256 device pixel square,
            // so every pixel checked, and its right and lower neighbour, belongs to the board.
            for (int y = centre.y() - 20; y < centre.y() + 20; ++y) {
                for (int x = centre.x() - 20; x < centre.x() + 20; ++x) {
                    const QRgb here = shown.pixel(x, y);
                    const QString at = QStringLiteral("%1 at %2,%3").arg(QLatin1String(c.name)).arg(x).arg(y);
                    // A grey pixel means the board was filtered between device pixels; two equal
                    // neighbours mean a board pixel was doubled, as an enlarged Normal thumbnail
                    // would be.
                    QVERIFY2(here == 0xffffffff || here == 0xff000000, qPrintable(QStringLiteral("grey: ") + at));
                    QVERIFY2(here != shown.pixel(x + 1, y), qPrintable(QStringLiteral("a block: ") + at));
                    QVERIFY2(here != shown.pixel(x, y + 1), qPrintable(QStringLiteral("a block: ") + at));
                }
            }
        }
    }

private:
    std::unique_ptr<QTemporaryDir> Dir;
    QString Board;
    std::unique_ptr<TThumbnailProvider> Provider;
};

int main(int argc, char* argv[])
{
    // Both variables must be set before QApplication is built; the offscreen platform is used
    // unless one was chosen already.
    qputenv("QT_SCALE_FACTOR", "2");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ThumbnailDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "thumbnaildensity_qtest.moc"
