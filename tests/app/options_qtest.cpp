// The options command on the real main window: the dialog opens on the page
// confirmed last, the registration commands open it on their pages in any
// language, and what the dialog changes takes effect at once.

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "platform/TProfileFile.h"
#include "platform/Lang.h"
#include "settings/ui/TfrmOptions.h"
#include "settings/ui/uOptionDlg.h"
#include "settings/uOption.h"
#include "thumbnails/ui/ThumbnailStrip.h"

class OptionsCommandTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        for (const char* name : {"a.bmp", "b.bmp"}) {
            QImage picture(QSize(64, 48), QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(Folder + QLatin1String(name), "BMP"));
        }
        Window = std::make_unique<TfrmMain>(Ini);
        Window->SetStartPath(Folder + QStringLiteral("a.bmp"));
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QTRY_VERIFY(Window->windowTitle().startsWith(Folder + QStringLiteral("a.bmp")));
    }

    void cleanup()
    {
        Window.reset();
        Lang::Select(Lang::BuiltInId, {});
        qunsetenv("XDG_CACHE_HOME");
    }

    // The remembered page changes only when the dialog is confirmed; the
    // registration commands go by the built-in page order, not the titles
    // of the language in use.
    void theDialogOpensOnTheRememberedPage()
    {
        const auto languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
        QVERIFY(Lang::Select(1033, languages));
        int shown = -1;
        QString title;
        OnDialog([&](TfrmOptionDlg& d) {
            shown = d.CurrentPageIndex();
            title = d.findChild<QTreeWidget*>("TV")->topLevelItem(3)->text(0);
            d.accept();
        });
        Window->Actions()["actShowRegProgDlg"]->trigger();
        QCOMPARE(shown, 3);
        QCOMPARE(title, QStringLiteral("External Programs"));
        OnDialog([&](TfrmOptionDlg& d) {
            shown = d.CurrentPageIndex();
            d.SelectPage(5);
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(shown, 3);
        OnDialog([&](TfrmOptionDlg& d) {
            shown = d.CurrentPageIndex();
            d.SelectPage(2);
            d.reject();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(shown, 5);
        OnDialog([&](TfrmOptionDlg& d) {
            shown = d.CurrentPageIndex();
            d.reject();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(shown, 5);
        OnDialog([&](TfrmOptionDlg& d) {
            shown = d.CurrentPageIndex();
            d.accept();
        });
        Window->Actions()["actShowRegFolderDlg"]->trigger();
        QCOMPARE(shown, 1);
    }

    // Down removed from the next image on the key page: the key stops
    // working as soon as the dialog is confirmed.
    void keysChangedOnThePageWorkAtOnce()
    {
        QStringList ran;
        for (QAction* action : Window->Actions().Functions())
            connect(action, &QAction::triggered, this, [&ran, action] { ran << action->objectName(); });
        OnDialog([](TfrmOptionDlg& d) {
            d.SelectPage(5);
            auto* lv = d.Page(5)->findChild<QTreeWidget*>("LV");
            lv->setCurrentItem(lv->topLevelItem(0));
            d.Page(5)->findChild<QPushButton*>("btnDeleteHotKey")->click();
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(Window->Option().ZvFuncs[0].Key, QString());
        ran.clear();
        QTest::keyClick(Window.get(), Qt::Key_Down);
        QTest::keyClick(Window.get(), Qt::Key_Up);
        QCOMPARE(ran, QStringList{"actPrevImage"});
    }

    // A transparent picture is put on the background colour as it is
    // decoded: the colour confirmed in the dialog reaches the picture shown
    // at once, not at the next start.
    void aNewBackgroundReachesTheTransparentPictureShown()
    {
        Window.reset();
        TProfileFile ini(Ini);
        ini.WriteString(QStringLiteral("Susie"), QStringLiteral("SPIDir"), QStringLiteral(ZORVIN_SPI_DIR));
        ini.Flush();
        QImage clear(QSize(32, 24), QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        clear.setPixel(31, 23, qRgba(200, 30, 30, 255));  // wholly transparent reads as opaque
        QVERIFY(clear.save(Folder + QStringLiteral("clear.png"), "PNG"));
        Window = std::make_unique<TfrmMain>(Ini);
        Window->SetStartPath(Folder + QStringLiteral("clear.png"));
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        QTRY_COMPARE(Corner(), QColor(Qt::black));
        OnDialog([](TfrmOptionDlg& d) {
            d.SelectPage(0);
            d.Page(0)->findChild<QPushButton*>("btnWhite")->click();
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(Window->Option().BackColor, 0xFFFFFF);
        QTRY_COMPARE(Corner(), QColor(Qt::white));
        QCOMPARE(Window->View()->CurrentName(), QStringLiteral("clear.png"));
    }

    // Colours are converted as pictures are decoded: a monitor profile
    // confirmed in the dialog, and colour management switched off, reach
    // the picture shown at once. The profile has red and green swapped, so
    // the untagged (sRGB) dark cyan picture turns dark magenta on it.
    void aNewMonitorProfileReachesThePictureShown()
    {
        const QString swapped = QStringLiteral("/usr/share/color/icc/colord/SwappedRedAndGreen.icc");
        QVERIFY2(QFile::exists(swapped), "colord's profiles are installed");
        QTRY_VERIFY(Near(Corner(), QColor(0, 128, 128)));
        OnDialog([swapped](TfrmOptionDlg& d) {
            d.SelectPage(0);
            d.Page(0)->findChild<QLineEdit*>("edMonitorProfile")->setText(swapped);
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QCOMPARE(Window->DecodeParams().MonitorProfile.isEmpty(), false);
        QTRY_VERIFY2(Near(Corner(), QColor(128, 0, 128)), qPrintable(Corner().name()));
        OnDialog([](TfrmOptionDlg& d) {
            d.SelectPage(0);
            d.Page(0)->findChild<QCheckBox*>("chkManageColor")->click();
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QTRY_VERIFY2(Near(Corner(), QColor(0, 128, 128)), qPrintable(Corner().name()));
        QCOMPARE(Window->View()->CurrentName(), QStringLiteral("a.bmp"));
    }

    // The thumbnail strip follows the monitor's colours as the view does:
    // the dark cyan picture's thumbnail turns dark magenta on the swapped
    // profile, and back when colours are no longer managed.
    void thumbnailsFollowTheMonitorProfile()
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(Dir->filePath(QStringLiteral("cache"))));
        Window->Actions()["actThumbStrip"]->trigger();
        auto* strip = Window->findChild<TThumbnailStrip*>(QStringLiteral("ThumbnailStrip"));
        QVERIFY(strip);
        QTRY_VERIFY(!strip->isHidden() && strip->FileCount() == 2);
        const auto shown = [strip] { return strip->viewport()->grab().toImage().pixelColor(strip->CellRect(0).center()); };
        QTRY_VERIFY2(Near(shown(), QColor(0, 128, 128)), qPrintable(shown().name()));
        const QString swapped = QStringLiteral("/usr/share/color/icc/colord/SwappedRedAndGreen.icc");
        OnDialog([swapped](TfrmOptionDlg& d) {
            d.SelectPage(0);
            d.Page(0)->findChild<QLineEdit*>("edMonitorProfile")->setText(swapped);
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QTRY_VERIFY2(Near(shown(), QColor(128, 0, 128)), qPrintable(shown().name()));
        OnDialog([](TfrmOptionDlg& d) {
            d.SelectPage(0);
            d.Page(0)->findChild<QCheckBox*>("chkManageColor")->click();
            d.accept();
        });
        Window->Actions()["actShowOption"]->trigger();
        QTRY_VERIFY2(Near(shown(), QColor(0, 128, 128)), qPrintable(shown().name()));
    }

private:
    // Within the rounding of a colour conversion.
    static bool Near(const QColor& a, const QColor& b)
    {
        return a.isValid() && std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3
            && std::abs(a.blue() - b.blue()) <= 3;
    }

    // The shown picture's top left pixel; invalid while there is none.
    QColor Corner() const
    {
        const QImage* picture = Window->View()->SourceBitmap();
        return picture && !picture->isNull() ? QColor(picture->pixel(0, 0)) : QColor();
    }

    // Works the dialog once it is shown modally.
    void OnDialog(std::function<void(TfrmOptionDlg&)> work, int tries = 200)
    {
        QTimer::singleShot(10, this, [this, work, tries] {
            if (auto* dialog = dynamic_cast<TfrmOptionDlg*>(QApplication::activeModalWidget()))
                work(*dialog);
            else if (tries > 0)
                OnDialog(work, tries - 1);
        });
    }

    std::unique_ptr<TfrmMain> Window;
};

QTEST_MAIN(OptionsCommandTest)
#include "options_qtest.moc"
