// The registration dialog of an external program: confirming without a
// program or with a path or parameter it cannot store keeps it open with a
// message;
// a confirmed record is completed in the fields.

#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Lang.h"
#include "settings/ui/TfrmRegProgram.h"

// Drives the real dialog through its fields and OK button. The warning and language hooks are
// replaced or selected per slot.
class RegProgramTest : public QObject {
    Q_OBJECT

private slots:
    // Each row sets the path and the parameter and gives the exact warning expected. The path row
    // holds only a '>', and that alone is enough to be refused.
    void refusedConfirmationsKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("message");
        QTest::newRow("no program") << QString() << QString() << QStringLiteral("EXEファイルが指定されていません");
        QTest::newRow("angle brackets") << QStringLiteral("/opt/a>b/view") << QString()
                                        << QStringLiteral("プログラムのパスに \"<\" または \">\" を含めることはできません");
        QTest::newRow("angle brackets in the parameter")
            << QStringLiteral("/usr/bin/x") << QStringLiteral("-o <%File%>")
            << QStringLiteral("起動パラメータに \"<\" または \">\" を含めることはできません");
    }

    void refusedConfirmationsKeepTheDialogOpen()
    {
        QFETCH(QString, path);
        QFETCH(QString, param);
        QFETCH(QString, message);
        // Dialog number 3 starts with an empty record, and the number appears in the built-in
        // title.
        TfrmRegProgram dialog(3, TProgramRec{}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("外部プログラム3"));
        QString shown;
        // Replacing ShowWarning captures the text the dialog reports, so it can be compared with
        // the row's message.
        dialog.ShowWarning = [&](const QString& text, const QString&) { shown = text; };
        dialog.edExe->setText(path);
        dialog.edParam->setText(param);
        // The dialog is shown first, so isVisible after the click tells whether the refusal kept
        // it open.
        dialog.show();
        dialog.btnOk->click();
        QCOMPARE(shown, message);
        QVERIFY(dialog.isVisible());
        // A refused confirmation leaves the dialog's result at Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // The title names the program's number, with a blank in English.
    void theTitleNamesTheNumberInEachLanguage()
    {
        // The language files are scanned from ZORVIN_LANG_DIR. Select must find language 1033
        // among them, or the QVERIFY below fails.
        const QList<TLanguageInfo> languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
        const struct {
            int Language;
            const char* Title;
        } cases[] = {{Lang::BuiltInId, "外部プログラム3"}, {1033, "External Program 3"}};
        for (const auto& c : cases) {
            QVERIFY(Lang::Select(c.Language, languages));
            QCOMPARE(Lang::CurrentId(), c.Language);
            TfrmRegProgram dialog(3, TProgramRec{}, nullptr);
            QCOMPARE(dialog.windowTitle(), QString::fromUtf8(c.Title));
        }
        // The selected language outlives this slot, so the built-in one is selected again for the
        // slots that compare built-in texts.
        Lang::Select(Lang::BuiltInId, languages);
    }

    void aConfirmedRecordIsCompleted()
    {
        // The name "<>" holds only brackets, so completion must replace it with the path's last
        // component. The parameter field left empty must become %File%.
        TfrmRegProgram dialog(1, TProgramRec{"", "", "", false}, nullptr);
        dialog.edName->setText(QStringLiteral("<>"));
        dialog.edExe->setText(QStringLiteral("/usr/bin/gimp"));
        dialog.chkExitAfterExecute->setChecked(true);
        dialog.show();
        dialog.btnOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Record() gives the completed record, not the raw field texts, as the name "gimp" shows.
        const TProgramRec record = dialog.Record();
        QCOMPARE(record.Name, QStringLiteral("gimp"));
        QCOMPARE(record.Param, QStringLiteral("%File%"));
        QVERIFY(record.ExitAfterExecute);
    }
};

QTEST_MAIN(RegProgramTest)
#include "regprogram_qtest.moc"
