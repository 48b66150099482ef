// "画像をコピー" on a real window: the clipboard holds the picture as shown
// (turned by its EXIF orientation and by the rotate command) and the file's
// URI for file managers, percent-encoded for a name with blanks and Japanese
// characters; the fallback key Ctrl+C runs it.

#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QMimeData>

#include "TestFiles.h"
#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"

class CopyPictureTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        QGuiApplication::clipboard()->clear();
    }

    void cleanup() { window.reset(); }

    void theClipboardHoldsThePictureAsShownAndTheFile()
    {
        const QString name = QString::fromUtf8("夏 の 写真 #1.jpg");
        // Stored 40 × 20 with the red quarter at the top left; orientation 6
        // turns it right: 20 × 40, red at the top right.
        TestFiles::WriteCameraJpeg(Folder + name, 40, 20, 6, true);
        QVERIFY(Open(name, true));
        const QImage* shown = window->View()->SourceBitmap();
        QVERIFY(shown);
        QCOMPARE(shown->size(), QSize(20, 40));

        Run("actCopyPicture");
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasImage());
        QVERIFY(data->hasFormat("text/uri-list"));
        QVERIFY(data->hasFormat("x-special/gnome-copied-files"));
        const QImage copied = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), shown->convertToFormat(QImage::Format_RGB32));
        QVERIFY2(qRed(copied.pixel(15, 5)) > 200 && qBlue(copied.pixel(15, 5)) < 60, "red at the top right");

        QVERIFY2(!Folder.contains('%') && !Folder.contains(' '), qPrintable(Folder));
        const QByteArray uri = "file://" + Folder.toUtf8() + "%E5%A4%8F%20%E3%81%AE%20%E5%86%99%E7%9C%9F%20%231.jpg";
        QCOMPARE(data->data("text/uri-list"), uri + "\r\n");
        QCOMPARE(data->data("x-special/gnome-copied-files"), "copy\n" + uri);
        QCOMPARE(data->urls().value(0).toLocalFile(), Folder + name);

        // Turned again by the command, the copy follows what is shown.
        Run("actRotateRight");
        QTRY_COMPARE(window->View()->SourceBitmap()->size(), QSize(40, 20));
        Run("actCopyPicture");
        const QImage turned = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        QCOMPARE(turned.size(), QSize(40, 20));
        QVERIFY2(qRed(turned.pixel(35, 15)) > 200, "red at the bottom right after a second right turn");
    }

    // Ctrl+C is the command's key while no binding takes it.
    void ctrlCCopies()
    {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(Folder + "a.bmp", "BMP"));
        QVERIFY(Open("a.bmp", false));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32), picture);
        QCOMPARE(data->urls().value(0).toLocalFile(), Folder + "a.bmp");
    }

private:
    bool Open(const QString& name, bool autoRotate)
    {
        TestFiles::Write(Ini, autoRotate ? "[Option]\nAutoRotate=1\n" : "[Option]\nAutoRotate=0\n");
        window = std::make_unique<TfrmMain>(Ini);
        return ShowOn(*window, name);
    }

    void Run(const char* action) { RunCommand(*window, action); }

    std::unique_ptr<TfrmMain> window;
};

QTEST_MAIN(CopyPictureTest)
#include "copypicture_qtest.moc"
