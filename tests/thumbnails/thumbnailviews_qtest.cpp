// The grid and the strip on real files, real workers and a real cache.

#include <QtTest>

#include <QDirIterator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <utime.h>

#include "ColorFixtures.h"
#include "TestFiles.h"
#include "thumbnails/ThumbnailProvider.h"
#include "thumbnails/ui/ThumbnailGrid.h"
#include "thumbnails/ui/ThumbnailStrip.h"

class ThumbnailViewsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        Paths.clear();
        for (int i = 0; i < 60; ++i) {
            QImage picture(200, 150, QImage::Format_RGB32);
            picture.fill(i == 0 ? QColor(Qt::red) : QColor(Qt::darkBlue));
            const QString path = Dir->path() + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(picture.save(path, "JPEG"));
            Paths << path;
        }
        Provider = std::make_unique<TThumbnailProvider>(
            TThumbnailMaker(TThumbnailCache(Dir->path() + QStringLiteral("/cache")), {}), 2);
    }

    void cleanup()
    {
        Provider.reset();
        Dir.reset();
    }

    // Keys move the selection as the grid's model says; Enter opens the
    // selection, Escape leaves, a double click opens the cell under it.
    void gridKeysAndMouse()
    {
        TThumbnailGrid grid(*Provider);
        grid.resize(FourColumns(grid), 3 * TThumbnailGrid::CellHeight);
        grid.SetFiles(Paths.mid(0, 10), 0);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.Shape().Columns, 4);
        const std::pair<Qt::Key, int> moves[] = {
            { Qt::Key_Right, 1 }, { Qt::Key_Down, 5 }, { Qt::Key_Down, 9 }, { Qt::Key_Left, 8 },
            { Qt::Key_Up, 4 }, { Qt::Key_End, 9 }, { Qt::Key_Home, 0 }, { Qt::Key_PageDown, 8 },
        };
        for (const auto& [key, expected] : moves) {
            QTest::keyClick(&grid, key);
            QCOMPARE(grid.Selected(), expected);
        }
        QSignalSpy opened(&grid, &TThumbnailGrid::Opened);
        QSignalSpy left(&grid, &TThumbnailGrid::Left);
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_Escape);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2).center());
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0][0].toInt(), 8);
        QCOMPARE(opened[1][0].toInt(), 2);
        QCOMPARE(left.size(), 1);
        QCOMPARE(grid.Selected(), 2);
    }

    // The thumbnails in view arrive and are drawn; after a jump to the end,
    // the rows around the end are made first, then the rest of the folder
    // outward from there, so that the whole folder ends up in the cache.
    void gridAsksForWhatIsInViewThenTheRest()
    {
        Provider->SetPaused(true);
        TThumbnailGrid grid(*Provider);
        grid.resize(FourColumns(grid), 2 * TThumbnailGrid::CellHeight);
        grid.SetFiles(Paths, 0);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::keyClick(&grid, Qt::Key_End);
        QVERIFY(grid.verticalScrollBar()->value() > 0);
        QSignalSpy ready(Provider.get(), &TThumbnailProvider::Ready);
        Provider->SetPaused(false);
        QTRY_VERIFY(!Provider->Thumbnail(Paths.last(), TThumbSize::Normal).isNull());
        QTRY_COMPARE(ready.size(), Paths.size());
        Provider->Queue().WaitIdle();
        QStringList arrived;
        for (const QList<QVariant>& signal : ready)
            arrived << signal[0].toString();
        for (int i = 52; i < Paths.size(); ++i) // the last two rows, in view
            QVERIFY2(arrived.indexOf(Paths[i]) < arrived.indexOf(Paths.first()), qPrintable(Paths[i]));
        QCOMPARE(QSet<QString>(arrived.begin(), arrived.end()).size(), Paths.size());
        QCOMPARE(CachedCount(), int(Paths.size()));

        QTest::keyClick(&grid, Qt::Key_Home);
        QTRY_VERIFY(!Provider->Thumbnail(Paths.first(), TThumbSize::Normal).isNull());
        QTRY_VERIFY(IsRed(grid.viewport()->grab().toImage().pixelColor(grid.CellRect(0).center())));
        Provider->Queue().WaitIdle();
        QCOMPARE(ready.size(), Paths.size()); // nothing made twice
    }

    // A click opens; the current picture is kept in view; the wheel scrolls.
    void stripOpensAndFollows()
    {
        TThumbnailStrip strip(*Provider);
        strip.resize(600, 100);
        strip.SetStripHeight(100);
        strip.SetFiles(Paths, 0);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.height(), 100);
        QSignalSpy opened(&strip, &TThumbnailStrip::Opened);
        QTest::mouseClick(strip.viewport(), Qt::LeftButton, {}, strip.CellRect(3).center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toInt(), 3);

        strip.SetCurrent(45);
        QVERIFY(strip.viewport()->rect().contains(strip.CellRect(45)));
        const int before = strip.horizontalScrollBar()->value();
        QWheelEvent wheel(QPointF(50, 50), strip.mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip.viewport(), &wheel);
        QCOMPARE(strip.horizontalScrollBar()->value(), before + 100);
        strip.SetStripHeight(1000);
        QCOMPARE(strip.sizeHint().height(), TThumbnailStrip::MaxHeight);
        QTRY_VERIFY(!Provider->Thumbnail(Paths[45], TThumbSize::Large).isNull());
    }

    // A file another program rewrote: its thumbnail is forgotten and made
    // again, in its new colours; an unchanged one is kept.
    void rewrittenFileGetsANewThumbnail()
    {
        const QString path = Paths.first();
        Provider->Want({ { path, TThumbSize::Normal } });
        QTRY_VERIFY(!Provider->Thumbnail(path, TThumbSize::Normal).isNull());
        QVERIFY(!Provider->ForgetIfChanged(path));
        QVERIFY(!Provider->ForgetIfChanged(Paths[1])); // never made: nothing to forget

        QImage green(200, 150, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(green.save(path, "JPEG"));
        const utimbuf later { time(nullptr) + 10, time(nullptr) + 10 };
        QCOMPARE(utime(QFile::encodeName(path).constData(), &later), 0);
        QVERIFY(Provider->ForgetIfChanged(path));
        QVERIFY(Provider->Thumbnail(path, TThumbSize::Normal).isNull());
        Provider->Want({ { path, TThumbSize::Normal } });
        QTRY_VERIFY(!Provider->Thumbnail(path, TThumbSize::Normal).isNull());
        const QColor now = Provider->Thumbnail(path, TThumbSize::Normal).pixelColor(10, 10);
        QVERIFY2(now.green() > 200 && now.red() < 40, qPrintable(now.name()));
    }

    // With colours managed for a monitor whose profile swaps red and green,
    // the red picture's thumbnail is drawn green as the view would draw it,
    // while the shared cache keeps it red (sRGB); colours unmanaged, it is
    // drawn as stored again.
    void thumbnailsInTheMonitorsColours()
    {
        const QByteArray swapped = TestFiles::Read(ColorFixtures::Profile(QStringLiteral("SwappedRedAndGreen")));
        Provider->SetMonitorColors(swapped, true);
        TThumbnailStrip strip(*Provider);
        strip.resize(600, 100);
        strip.SetStripHeight(100);
        strip.SetFiles(Paths, 0);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        const QPoint centre = strip.CellRect(0).center();
        QTRY_VERIFY(IsGreen(strip.viewport()->grab().toImage().pixelColor(centre)));
        const TThumbnailCache cache(Dir->path() + QStringLiteral("/cache"));
        const QImage cached(cache.PathOf(*TThumbSource::Of(Paths.first()), TThumbSize::Normal));
        QVERIFY(IsRed(cached.pixelColor(cached.width() / 2, cached.height() / 2)));

        QSignalSpy recoloured(Provider.get(), &TThumbnailProvider::Recolored);
        Provider->SetMonitorColors(swapped, true);
        QCOMPARE(recoloured.size(), 0); // the same colours: the thumbnails held stay
        Provider->SetMonitorColors(swapped, false);
        QCOMPARE(recoloured.size(), 1);
        QTRY_VERIFY(IsRed(strip.viewport()->grab().toImage().pixelColor(centre)));
    }

private:
    static int FourColumns(const TThumbnailGrid& grid)
    {
        return 4 * TThumbnailGrid::CellWidth + 2 * grid.frameWidth() + grid.verticalScrollBar()->sizeHint().width() + 1;
    }

    int CachedCount() const
    {
        QDirIterator it(Dir->path() + QStringLiteral("/cache"), { QStringLiteral("*.png") }, QDir::Files,
                        QDirIterator::Subdirectories);
        int count = 0;
        for (; it.hasNext(); it.next())
            ++count;
        return count;
    }

    static bool IsRed(QColor c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; }
    static bool IsGreen(QColor c) { return c.green() > 230 && c.red() < 30 && c.blue() < 30; }

    std::unique_ptr<QTemporaryDir> Dir;
    QStringList Paths;
    std::unique_ptr<TThumbnailProvider> Provider;
};

QTEST_MAIN(ThumbnailViewsTest)
#include "thumbnailviews_qtest.moc"
