// The external programs page: ten numbered rows from the records, editing a
// row, clearing it after the question, nothing stored before the dialog's
// OK, and the text form in Zorvin.ini after it.

#include <QtTest>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "platform/TProfileFile.h"
#include "settings/uOption.h"
#include "settings/ui/TfrmOptionRunProgram.h"

class RunProgramTest : public QObject {
    Q_OBJECT

private slots:
    void editDeleteAndSave()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("Zorvin.ini");
        TOption option(ini, QSize(1920, 1080));
        option.Programs[0] = TProgramRec{"Viewer", "/usr/bin/viewer", "%File%", false};
        option.Programs[1] = TProgramRec{"Editor", "/usr/bin/editor", "-e %File%", true};
        TfrmOptionRunProgram page(option, nullptr);
        page.LoadSettings();
        QCOMPARE(page.LV->topLevelItemCount(), 10);
        QCOMPARE(page.LV->topLevelItem(9)->text(0), QStringLiteral("10"));
        QCOMPARE(page.LV->topLevelItem(1)->text(1), QStringLiteral("Editor"));
        QCOMPARE(page.LV->topLevelItem(1)->text(4), QStringLiteral("TRUE"));

        // Row 3 edited in the (replaced) registration dialog; a cancelled
        // edit of row 1 changes nothing.
        page.EditRecord = [](int number, TProgramRec& record) {
            if (number == 1)
                return false;
            record = TProgramRec{"Gimp", "/usr/bin/gimp", "%File%", false};
            return true;
        };
        page.LV->setCurrentItem(page.LV->topLevelItem(2));
        page.edEdit->click();
        page.LV->setCurrentItem(page.LV->topLevelItem(0));
        page.edEdit->click();
        QCOMPARE(page.LV->topLevelItem(2)->text(2), QStringLiteral("/usr/bin/gimp"));
        QCOMPARE(page.LV->topLevelItem(0)->text(1), QStringLiteral("Viewer"));

        // Delete asks first; No keeps the row, Yes clears it, an empty row
        // asks nothing.
        int asked = 0;
        bool answer = false;
        page.AskYesNo = [&](const QString& text, const QString&) {
            ++asked;
            [&] { QCOMPARE(text, QStringLiteral("Editor の登録を削除しますか")); }();
            return answer;
        };
        page.LV->setCurrentItem(page.LV->topLevelItem(1));
        page.edDel->click();
        QCOMPARE(page.LV->topLevelItem(1)->text(1), QStringLiteral("Editor"));
        answer = true;
        page.edDel->click();
        QCOMPARE(page.LV->topLevelItem(1)->text(1), QString());
        QCOMPARE(page.LV->topLevelItem(1)->text(0), QStringLiteral("2"));
        page.LV->setCurrentItem(page.LV->topLevelItem(5));
        page.edDel->click();
        QCOMPARE(asked, 2);

        QCOMPARE(option.Programs[1].Name, QStringLiteral("Editor"));  // nothing stored before OK
        page.SaveSettings();
        option.Save();
        const TProfileFile written(ini);
        QCOMPARE(written.ReadString("Programs", "Prog2", QString()), QStringLiteral("Gimp<>/usr/bin/gimp<>%File%<>FALSE"));
        QVERIFY(!written.ValueExists("Programs", "Prog1"));
        QCOMPARE(written.ReadString("Programs", "Prog0", QString()), QStringLiteral("Viewer<>/usr/bin/viewer<>%File%<>FALSE"));
    }
};

QTEST_MAIN(RunProgramTest)
#include "runprogram_qtest.moc"
