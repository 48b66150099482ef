// The plug-in page: one ticked item per plug-in loaded at start, unticked
// names stored in DisableSPIs (kept whole), the folder, the buttons with
// nothing selected or no plug-ins, and our plug-ins' version boxes.

#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "SusiePlugin.h"
#include "decode/HostMessageBox.h"
#include "decode/SPIs.h"
#include "decode/ui/PluginMessageBox.h"
#include "settings/uOption.h"
#include "settings/ui/TfrmOptionSusie.h"

class OptionSusieTest : public QObject {
    Q_OBJECT

private slots:
    void itemTexts()
    {
        QCOMPARE(TfrmOptionSusie::ItemText("sample.spi", {"*.abc", "*.ab"}), QStringLiteral("sample.spi (*.abc,*.ab)"));
        QCOMPARE(TfrmOptionSusie::ItemText("odd.spi", {"*.a b", "x,y", "q\"", "*.c"}),
                 QStringLiteral("odd.spi (\"*.a b\",\"x,y\",\"q\"\",*.c)"));
        QCOMPARE(TfrmOptionSusie::ItemText("none.spi", {}), QStringLiteral("none.spi ()"));
    }

    void ticksFolderAndSave()
    {
        // The plug-ins bind the LocalAlloc family to the host program: one
        // reference keeps it linked into this test program.
        LocalFree(nullptr);
        TSPIs plugins;
        plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
        QVERIFY(plugins.Count() >= 5);
        TOption option(QString(), QSize(1920, 1080));
        option.SPIDir = QStringLiteral("/opt/spi");
        option.DisableSPIs = {QStringLiteral("PNG.spi")};  // without regard to case
        TfrmOptionSusie page(option, nullptr, &plugins);
        page.LoadSettings();
        QCOMPARE(page.edSPIDir->text(), QStringLiteral("/opt/spi"));
        QCOMPARE(page.SPIList->count(), plugins.Count());
        QStringList unticked;
        for (int i = 0; i < page.SPIList->count(); ++i) {
            QListWidgetItem* item = page.SPIList->item(i);
            if (item->checkState() != Qt::Checked)
                unticked << item->text();
            if (item->text().startsWith("webp.spi"))
                item->setCheckState(Qt::Unchecked);
        }
        QCOMPARE(unticked.size(), 1);
        QVERIFY(unticked.first().startsWith(QStringLiteral("png.spi (")));
        page.edSPIDir->setText(QStringLiteral("/elsewhere"));
        QCOMPARE(option.DisableSPIs, QStringList{"PNG.spi"});  // nothing before OK
        page.SaveSettings();
        QCOMPARE(option.SPIDir, QStringLiteral("/elsewhere"));
        QVERIFY(option.DisableSPIs.contains("png.spi"));
        QVERIFY(option.DisableSPIs.contains("webp.spi"));
        QCOMPARE(option.DisableSPIs.size(), 2);

        // No selection: the buttons do nothing.
        bool errorShown = false;
        page.ShowError = [&](const QString&, const QString&) { errorShown = true; };
        page.SPIList->setCurrentRow(-1);
        page.btnSPIVer->click();
        page.btnSPISetup->click();
        QVERIFY(!errorShown);
    }

    // The version button on each of our plug-ins: the plug-in's own box,
    // owned by the page, names its codec library; the page reports nothing.
    void versionButtonShowsThePluginsBox()
    {
        LocalFree(nullptr);
        TSPIs plugins;
        plugins.Search(QStringLiteral(ZORVIN_SPI_DIR "*.spi"));
        TOption option(QString(), QSize(1920, 1080));
        TfrmOptionSusie page(option, nullptr, &plugins);
        page.LoadSettings();
        QStringList errors;
        page.ShowError = [&](const QString& text, const QString&) { errors << text; };
        PluginMessageBox::Install();
        const QStringList codecs{"libpng", "libtiff", "libwebp", "libheif", "libjxl"};
        const QStringList names{"png.spi", "tiff.spi", "webp.spi", "heif.spi", "jxl.spi"};
        for (int i = 0; i < names.size(); ++i) {
            const QList<QListWidgetItem*> found = page.SPIList->findItems(names[i] + " (", Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            page.SPIList->setCurrentItem(found.first());
            QString text;
            QWidget* owner = nullptr;
            QTimer::singleShot(0, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    text = box->text();
                    owner = box->parentWidget();
                    box->accept();
                }
            });
            page.btnSPIVer->click();
            QVERIFY2(text.contains(codecs[i] + " "), qPrintable(names[i] + ": " + text));
            QCOMPARE(owner, static_cast<QWidget*>(&page));
        }
        QCOMPARE(errors, QStringList());
        HostMessageBox::Install({});
    }

    void noPluginsGiveAnEmptyListAndIdleButtons()
    {
        TOption option(QString(), QSize(1920, 1080));
        TfrmOptionSusie page(option, nullptr, nullptr);
        page.LoadSettings();
        QCOMPARE(page.SPIList->count(), 0);
        page.btnSPIVer->click();
        page.SaveSettings();
        QVERIFY(option.DisableSPIs.isEmpty());
    }
};

QTEST_MAIN(OptionSusieTest)
#include "optionsusie_qtest.moc"
