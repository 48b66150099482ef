// The file-association page on a user's real files: the list and its ticks
// at the first visit, one type's extensions ticked together, OK and Cancel
// of the options dialog, adding (with the text checked), removing,
// restoring the defaults, an extension without a type, and a
// configuration that cannot be written (shown, and logged on request).

#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "AssocSandbox.h"
#include "platform/Lang.h"
#include "settings/uOption.h"
#include "settings/ui/uOptionDlg.h"
#include "shellops/ui/uAssociateDlg.h"

namespace {

struct TShown {
    QString Text;
    QString Caption;
};

} // namespace

class AssociatePageTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TAssocSandbox> Box;
    std::unique_ptr<TOption> Option;
    QList<TShown> Errors;
    // The built-in formats and two plug-ins' (PNG, TIFF).
    const QStringList Readable { "JPG", "JPEG", "GIF", "BMP", "ICO", "CUR", ".png", ".tif", ".tiff" };

    std::unique_ptr<TfrmAssociate> MakePage()
    {
        auto page = std::make_unique<TfrmAssociate>(*Option, nullptr, Box->Files, Box->Executable(), Readable);
        page->Associator().RefreshDatabase = nullptr;
        page->ShowError = [this](const QString& text, const QString& caption) { Errors << TShown { text, caption }; };
        page->AskYesNo = [](const QString&, const QString&) { return true; };
        page->LoadSettings();
        return page;
    }

    static QStringList Items(const TfrmAssociate& page, bool tickedOnly = false)
    {
        QStringList items;
        for (int i = 0; i < page.LB->count(); ++i) {
            const QListWidgetItem* item = page.LB->item(i);
            if (!tickedOnly || item->checkState() == Qt::Checked)
                items << item->text();
        }
        return items;
    }

    static QListWidgetItem* Item(const TfrmAssociate& page, const QString& text)
    {
        const auto found = page.LB->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }

private slots:
    void init()
    {
        Box = std::make_unique<TAssocSandbox>();
        Option = std::make_unique<TOption>(QString(), QSize(1920, 1080));
        Errors.clear();
    }

    void theFirstVisitShowsTheListTickedWhereTheViewerIsTheDefault()
    {
        TestFiles::Write(Box->Files.MimeAppsList,
            QByteArray(TAssocSandbox::MimeApps).replace("[Default Applications]\n", "[Default Applications]\nimage/gif=zorvin.desktop;\n"));
        auto page = MakePage();
        QCOMPARE(Items(*page), QStringList({ ".JPEG", ".JPG", ".GIF", ".BMP", ".ICO", ".CUR" }));
        QCOMPARE(Items(*page, true), QStringList { ".GIF" });
    }

    // Ticking .JPG ticks .JPEG (one type); OK makes the viewer the default
    // of JPEG files, and unticking on a later visit gives the previous
    // application back.
    void tickingAndOkAssociateTheTypeAndUntickingGivesItBack()
    {
        auto page = MakePage();
        Item(*page, ".JPG")->setCheckState(Qt::Checked);
        QCOMPARE(Items(*page, true), QStringList({ ".JPEG", ".JPG" }));
        page->SaveSettings();
        QVERIFY(Errors.isEmpty());
        QCOMPARE(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("zorvin.desktop"));
        QCOMPARE(Option->Extensions, QStringLiteral(";JPEG;JPG;GIF;BMP;ICO;CUR"));

        auto again = MakePage();
        QCOMPARE(Items(*again, true), QStringList({ ".JPEG", ".JPG" }));
        Item(*again, ".JPEG")->setCheckState(Qt::Unchecked);
        QCOMPARE(Items(*again, true), QStringList());
        again->SaveSettings();
        QCOMPARE(TAssocSandbox::QueryDefault("image/jpeg"), QStringLiteral("other.desktop"));
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), TAssocSandbox::MimeApps);
    }

    void cancellingTheDialogWritesNothing()
    {
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SetPageFactory(7, [this](TOption& option, QWidget* parent) -> TfrmOptions* {
            auto* page = new TfrmAssociate(option, parent, Box->Files, Box->Executable(), Readable);
            page->Associator().RefreshDatabase = nullptr;
            return page;
        });
        dialog.SelectPage(7);
        auto* page = dynamic_cast<TfrmAssociate*>(dialog.Page(7));
        QVERIFY(page);
        Item(*page, ".JPG")->setCheckState(Qt::Checked);
        page->LB->setCurrentRow(2);
        page->btnDel->click();
        dialog.reject();
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), TAssocSandbox::MimeApps);
        QVERIFY(!QFile::exists(Box->Files.DesktopEntry));
        QVERIFY(!QFile::exists(Box->Files.Backup));
        QCOMPARE(Option->Extensions, TFileAssociator::DefaultExtensions());
    }

    void addingTakesOnlyAnExtension()
    {
        const struct {
            const char* Typed;
            const char* Error;  // empty: added
        } cases[] = {
            { "png", "" }, { "PNG", "ALREADY_REGISTERED_EXT" }, { ".png", "ALREADY_REGISTERED_EXT" },
            { "j.p.g", "ALREADY_REGISTERED_EXT" }, { "", "INVALID_EXT" }, { "..", "INVALID_EXT" },
            { "a*b", "INVALID_EXT" }, { "a?b", "INVALID_EXT" }, { "a/b", "INVALID_EXT" },
            { "a\\b", "INVALID_EXT" }, { "a b", "INVALID_EXT" }, { "a;b", "INVALID_EXT" }, { "tif", "" },
        };
        auto page = MakePage();
        int items = page->LB->count();
        for (const auto& c : cases) {
            Errors.clear();
            page->edExt->setText(QString::fromUtf8(c.Typed));
            page->btnAdd->click();
            // A refused text stays to be corrected; an added one goes, so
            // the next is not typed onto it.
            QCOMPARE(page->edExt->text(), *c.Error ? QString::fromUtf8(c.Typed) : QString());
            if (*c.Error) {
                QCOMPARE(Errors.size(), 1);
                QCOMPARE(Errors[0].Text, Lang::Text(QString::fromUtf8(c.Error)));
                QCOMPARE(Errors[0].Caption, Lang::Text("ERROR"));
                QCOMPARE(page->LB->count(), items);
            } else {
                QVERIFY2(Errors.isEmpty(), c.Typed);
                QCOMPARE(page->LB->count(), ++items);
                QCOMPARE(page->LB->item(items - 1)->checkState(), Qt::Checked);
            }
        }
        QCOMPARE(Items(*page).mid(6), QStringList({ ".PNG", ".TIF" }));
        page->SaveSettings();
        QCOMPARE(Option->Extensions, QStringLiteral(";JPEG;JPG;GIF;BMP;ICO;CUR;PNG;TIF"));
        QCOMPARE(TAssocSandbox::QueryDefault("image/tiff"), QStringLiteral("zorvin.desktop"));
    }

    // An extension the MIME database does not know is listed with a note
    // and no tick, and nothing is associated for it.
    void anExtensionWithoutATypeSaysSo()
    {
        auto page = MakePage();
        page->edExt->setText("zzqxy");
        page->btnAdd->click();
        QListWidgetItem* item = page->LB->item(page->LB->count() - 1);
        QVERIFY(item->text().startsWith(".ZZQXY "));
        QVERIFY(item->text().contains(Lang::Text("frmAssociate.NoMimeType")));
        QVERIFY(!(item->flags() & Qt::ItemIsUserCheckable));
        page->SaveSettings();
        QVERIFY(Errors.isEmpty());
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), TAssocSandbox::MimeApps);
        QVERIFY(Option->Extensions.endsWith(";ZZQXY"));
    }

    // The desktop would start the viewer on files it cannot show: the type
    // of such an extension is refused by name, and nothing is added.
    void typesTheViewerCannotOpenAreRefused()
    {
        const struct {
            const char* Typed;
            const char* Type;
        } cases[] = {
            { "sh", "application/x-shellscript" }, { "html", "text/html" }, { "pdf", "application/pdf" },
            { "desktop", "application/x-desktop" }, { "txt", "text/plain" }, { "psd", "image/vnd.adobe.photoshop" },
        };
        auto page = MakePage();
        const int items = page->LB->count();
        for (const auto& c : cases) {
            Errors.clear();
            page->edExt->setText(QString::fromUtf8(c.Typed));
            page->btnAdd->click();
            QCOMPARE(Errors.size(), 1);
            QCOMPARE(Errors[0].Text,
                Lang::Text("UNREADABLE_TYPE_EXT").arg(QString::fromUtf8(c.Typed).toUpper(), QString::fromUtf8(c.Type)));
            QVERIFY(Errors[0].Text.contains(QString::fromUtf8(c.Type)));
            QCOMPARE(Errors[0].Caption, Lang::Text("ERROR"));
            QCOMPARE(page->LB->count(), items);
            QCOMPARE(page->edExt->text(), QString::fromUtf8(c.Typed));
        }
        page->SaveSettings();
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), TAssocSandbox::MimeApps);
        QCOMPARE(Option->Extensions, QStringLiteral(";JPEG;JPG;GIF;BMP;ICO;CUR"));
    }

    // A setting from before such types were refused may still hold one, and
    // the viewer may still be the default of its type: the item has no tick
    // and says why, and OK gives the type back to the program before.
    void anAssociatedTypeTheViewerCannotOpenIsGivenBack()
    {
        TestFiles::Write(Box->Files.MimeAppsList, "[Default Applications]\ntext/plain=zorvin.desktop;\n");
        TestFiles::Write(Box->Files.Backup, "[Backup]\ntext/plain=editor.desktop;\n");
        Option->Extensions = QStringLiteral("JPG;TXT");
        auto page = MakePage();
        QListWidgetItem* item = page->LB->item(1);
        QCOMPARE(item->text(), ".TXT " + Lang::Text("frmAssociate.UnreadableType").arg("text/plain"));
        QVERIFY(!(item->flags() & Qt::ItemIsUserCheckable));
        page->btnSelectAll->click();
        page->SaveSettings();
        QVERIFY(Errors.isEmpty());
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), QByteArray("[Default Applications]\ntext/plain=editor.desktop;\nimage/jpeg=zorvin.desktop;\n"));
        QVERIFY(!Box->Read(Box->Files.DesktopEntry).contains("text/plain"));
    }

    // The whole extension after the dot goes, however long; removing and
    // adding again before OK leaves one entry.
    void removingTakesTheWholeExtension()
    {
        Option->Extensions = QStringLiteral("JPG;VERYLONGEXTENSION;PNG");
        auto page = MakePage();
        page->btnDel->click();  // no selection: nothing
        QCOMPARE(page->LB->count(), 3);
        page->LB->setCurrentRow(1);
        page->btnDel->click();
        page->LB->setCurrentRow(1);
        page->btnDel->click();
        QCOMPARE(Items(*page), QStringList { ".JPG" });
        page->edExt->setText("png");
        page->btnAdd->click();
        QVERIFY(Errors.isEmpty());
        page->SaveSettings();
        QCOMPARE(Option->Extensions, QStringLiteral(";JPG;PNG"));
        QCOMPARE(page->Associator().Entries.Count(), 2);
    }

    // Restoring the defaults sets the setting at once; on OK an extension
    // left out of the defaults loses the viewer's association, a default
    // one keeps its tick.
    void restoringTheDefaults()
    {
        TestFiles::Write(Box->Files.MimeAppsList,
            "[Default Applications]\nimage/tiff=zorvin.desktop;\nimage/gif=zorvin.desktop;\n");
        Option->Extensions = QStringLiteral("GIF;TIFF");
        auto page = MakePage();
        QCOMPARE(Items(*page, true), QStringList({ ".GIF", ".TIFF" }));
        TShown asked;
        page->AskYesNo = [&asked](const QString& text, const QString& caption) {
            asked = { text, caption };
            return false;
        };
        page->btnRestore->click();
        QCOMPARE(asked.Text, Lang::Text("CONFIRM_RESTORE_EXTENSIONS"));
        QCOMPARE(asked.Caption, Lang::Text("CONFIRM"));
        QCOMPARE(Items(*page), QStringList({ ".GIF", ".TIFF" }));  // answered No
        QCOMPARE(Option->Extensions, QStringLiteral("GIF;TIFF"));
        page->AskYesNo = [](const QString&, const QString&) { return true; };
        page->btnRestore->click();
        // A revived entry keeps its place in the list.
        QCOMPARE(Items(*page), QStringList({ ".GIF", ".JPEG", ".JPG", ".BMP", ".ICO", ".CUR" }));
        QCOMPARE(Items(*page, true), QStringList { ".GIF" });
        QCOMPARE(Option->Extensions, TFileAssociator::DefaultExtensions());
        page->SaveSettings();
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), QByteArray("[Default Applications]\nimage/gif=zorvin.desktop;\n"));
        QCOMPARE(Option->Extensions, QStringLiteral(";GIF;JPEG;JPG;BMP;ICO;CUR"));
    }

    void selectAllAndNoneTickEveryItem()
    {
        auto page = MakePage();
        page->btnSelectAll->click();
        QCOMPARE(Items(*page, true).size(), 6);
        page->SaveSettings();
        for (const char* type : { "image/jpeg", "image/gif", "image/bmp", "image/vnd.microsoft.icon" })
            QCOMPARE(TAssocSandbox::QueryDefault(type), QStringLiteral("zorvin.desktop"));
        auto again = MakePage();
        again->btnSelectNone->click();
        QCOMPARE(Items(*again, true), QStringList());
        again->SaveSettings();
        QCOMPARE(Box->Read(Box->Files.MimeAppsList), TAssocSandbox::MimeApps);
    }

    // Without a mimeapps.list, nothing ticked and OK leave it unwritten; the
    // list the viewer made when it was associated goes again when nothing
    // is left in it, instead of staying as an empty section.
    void nothingTickedLeavesNoMimeAppsList()
    {
        QFile::remove(Box->Files.MimeAppsList);
        auto page = MakePage();
        page->btnSelectNone->click();
        page->SaveSettings();
        QVERIFY(Errors.isEmpty());
        QVERIFY(!QFile::exists(Box->Files.MimeAppsList));

        auto all = MakePage();
        all->btnSelectAll->click();
        all->SaveSettings();
        QCOMPARE(TAssocSandbox::QueryDefault("image/gif"), QStringLiteral("zorvin.desktop"));
        auto none = MakePage();
        none->btnSelectNone->click();
        none->SaveSettings();
        QVERIFY(Errors.isEmpty());
        QVERIFY2(!QFile::exists(Box->Files.MimeAppsList), Box->Read(Box->Files.MimeAppsList).constData());
    }

    // A configuration that cannot be written: the error box, the files and
    // the setting as they were.
    void aFailedWriteShowsTheErrorAndChangesNothing()
    {
        Option->Extensions = QStringLiteral("JPG;GIF");
        QFile::remove(Box->Files.MimeAppsList);
        QVERIFY(QDir().mkpath(Box->Files.MimeAppsList));  // a folder where the list should be
        auto page = MakePage();
        page->btnSelectAll->click();
        // Logged too, when the rules ask for it.
        QLoggingCategory::setFilterRules(QStringLiteral("zorvin.shellops=true"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^associations not applied: .*cannot write"));
        page->SaveSettings();
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(Errors.size(), 1);
        QCOMPARE(Errors[0].Text, Lang::Text("CANTACCESSREGISTRY"));
        QCOMPARE(Errors[0].Caption, Lang::Text("ERROR"));
        QCOMPARE(Option->Extensions, QStringLiteral("JPG;GIF"));
        QVERIFY(!QFile::exists(Box->Files.DesktopEntry));
        QVERIFY(!QFile::exists(Box->Files.Backup));
    }
};

QTEST_MAIN(AssociatePageTest)
#include "associatepage_qtest.moc"
