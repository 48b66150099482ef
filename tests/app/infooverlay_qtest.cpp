// The information overlay on a real window: the command shows the box in
// the image area's bottom-left corner with the current picture's lines, it
// follows the next picture and a rename, keeps below full screen's dock
// when that is revealed over the picture, and goes with the command.

#include <QtTest>

#include <QAction>

#include "TestFiles.h"
#include "WindowTestBase.h"
#include "app/InfoOverlayHost.h"
#include "app/TImageArea.h"
#include "app/TInfoOverlayBox.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"

class InfoOverlayTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        TestFiles::WriteCameraJpeg(Folder + "a.jpg", 60, 40, 1);
        QImage picture(QSize(32, 24), QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(Folder + "b.bmp", "BMP"));
    }

    void cleanup() { window.reset(); }

    void theBoxFollowsThePictureAndKeepsItsCorner()
    {
        QVERIFY(Open("a.jpg"));
        TInfoOverlayBox* box = window->InfoOverlay().Box();
        QVERIFY(!box->isVisible());
        Run("actInfoOverlay");
        QVERIFY(box->isVisible());
        QCOMPARE(box->Lines().value(0), QStringLiteral("a.jpg"));
        QVERIFY2(box->Lines().contains(QStringLiteral("60 × 40")), qPrintable(box->Lines().join('|')));
        const QRect area = window->Area()->rect();
        QCOMPARE(box->geometry().left(), 10);
        QCOMPARE(box->geometry().bottom(), area.bottom() - 10);

        Run("actNextImage");
        QTRY_COMPARE(box->Lines().value(0), QStringLiteral("b.bmp"));
        QVERIFY(box->Lines().contains(QStringLiteral("32 × 24")));

        // A smaller window: the box keeps its corner.
        window->resize(window->width() - 40, window->height() - 30);
        QTRY_COMPARE(box->geometry().bottom(), window->Area()->height() - 11);

        Run("actInfoOverlay");
        QVERIFY(!box->isVisible());
    }

    // A big photo decoded at a reduced scale and turned upright: the box
    // tells the file's own dimensions, turned as shown.
    void theBoxTellsTheFilesDimensions()
    {
        TestFiles::Write(Ini, "[Option]\nAutoRotate=1\n");
        TestFiles::WriteCameraJpeg(Folder + "big.jpg", 3200, 2000, 6);
        QVERIFY(Open("big.jpg"));
        const QSize shown = window->View()->KnownImageSize();
        QVERIFY2(shown.width() < 2000 && shown.height() > shown.width(), "decoded reduced and turned upright");
        Run("actInfoOverlay");
        QVERIFY2(window->InfoOverlay().Box()->Lines().contains(QStringLiteral("2000 × 3200")),
                 qPrintable(window->InfoOverlay().Box()->Lines().join('|')));
    }

    // With a font so large that the box reaches the top, the dock revealed
    // in full screen pushes it down instead of lying over it.
    void theBoxKeepsBelowFullScreensDock()
    {
        QVERIFY(Open("a.jpg"));
        Run("actFullScreen");
        QVERIFY(window->InFullScreen());
        QTRY_COMPARE(window->Area()->size(), window->screen()->geometry().size());
        // Three lines (name, size, dimensions) higher than the screen.
        QFont big = window->Area()->font();
        big.setPixelSize(window->screen()->geometry().height() / 3);
        window->Area()->setFont(big);
        Run("actInfoOverlay");
        TInfoOverlayBox* box = window->InfoOverlay().Box();
        QVERIFY(box->isVisible());
        QCOMPARE(box->Lines().size(), 3);
        QWidget* dock = window->MenuDock();
        QVERIFY(!dock->isVisible());
        QCOMPARE(box->geometry().top(), 10);
        dock->show();
        const QRect dockInArea(window->Area()->mapFromGlobal(dock->mapToGlobal(QPoint(0, 0))), dock->size());
        QTRY_VERIFY2(!box->geometry().intersects(dockInArea), qPrintable(QStringLiteral("box %1,%2 dock bottom %3")
                         .arg(box->geometry().left()).arg(box->geometry().top()).arg(dockInArea.bottom())));
        QCOMPARE(box->geometry().top(), dockInArea.bottom() + 1 + 10);
        dock->hide();
        QTRY_COMPARE(box->geometry().top(), 10);
    }

    // Without a picture there is nothing to tell: the box goes when a file
    // that is not there is opened and when the list is emptied, and comes
    // back with the next picture while the command stays on.
    void noPictureNoBox()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(Dir->filePath("data")));
        TestFiles::Write(Ini, "[Option]\nConfirmDelete=0\n");
        QVERIFY(Open("a.jpg"));
        Run("actInfoOverlay");
        TInfoOverlayBox* box = window->InfoOverlay().Box();
        QVERIFY(box->isVisible());
        window->OpenPath(Folder + "gone.jpg", false);
        QTRY_VERIFY(!window->View()->HasImage());
        QTRY_VERIFY(!box->isVisible());
        window->OpenPath(Folder + "b.bmp", false);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->Lines().value(0), QStringLiteral("b.bmp"));
        Run("actDelete");
        QTRY_COMPARE(box->Lines().value(0), QStringLiteral("a.jpg"));
        Run("actDelete");
        QTRY_VERIFY(!window->View()->HasImage());
        QTRY_VERIFY(!box->isVisible());
    }

private:
    bool Open(const QString& name)
    {
        window = std::make_unique<TfrmMain>(Ini);
        return ShowOn(*window, name);
    }

    void Run(const char* action) { RunCommand(*window, action); }

    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(InfoOverlayTest)
#include "infooverlay_qtest.moc"
