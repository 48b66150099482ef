// "ファイル名の変更" on a real window over real files: the dialog's first
// selection, a refused name that keeps the dialog open with its reason, the
// renamed file current under its new name in its sorted place (caption and
// position), and "元に戻す" renaming it back, or refusing when the old name
// was taken meanwhile.

#include <QtTest>

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "WindowTestBase.h"
#include "app/uMain.h"
#include "display/uZorvinView.h"
#include "shellops/ui/TfrmRename.h"

class RenameTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) {
            QImage picture(QSize(32, 24), QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(Folder + name, "BMP"));
        }
        Tried.clear();
        Reasons.clear();
        Errors.clear();
    }

    void cleanup() { window.reset(); }

    // The dialog selects the name up to its extension; OK with a refused
    // name shows the reason and keeps the dialog; a name the rename takes
    // closes it.
    void theDialogStaysOpenWithTheReason()
    {
        QStringList asked;
        TfrmRename dialog(nullptr, QStringLiteral("photo.jpeg"), [&](const QString& name) {
            asked << name;
            return name == QLatin1String("taken.jpeg") ? QStringLiteral("taken") : QString();
        });
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edName"));
        QVERIFY(edit);
        QCOMPARE(edit->selectedText(), QStringLiteral("photo"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("taken"));
        QCOMPARE(edit->text(), QStringLiteral("taken.jpeg"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.Reason(), QStringLiteral("taken"));
        QCOMPARE(edit->selectedText(), QStringLiteral("taken"));
        QTest::keyClicks(edit, QStringLiteral("free"));
        QVERIFY2(dialog.Reason().isEmpty(), "a new name clears the reason");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(asked, (QStringList{"taken.jpeg", "free.jpeg"}));
    }

    void renameKeepsTheFileCurrentInItsPlaceAndUndoTakesItBack()
    {
        QVERIFY(Open("b.bmp"));
        Names = {"c.bmp", "z.bmp"};
        Run("actRename");
        QCOMPARE(Tried, (QStringList{"b.bmp"}));
        QCOMPARE(Reasons, (QStringList{"c.bmp という名前のファイルまたはフォルダが既にあります。", ""}));
        QVERIFY(QFileInfo::exists(Folder + "z.bmp"));
        QVERIFY(!QFileInfo::exists(Folder + "b.bmp"));
        QCOMPARE(window->View()->CurrentName(), QStringLiteral("z.bmp"));
        QCOMPARE(window->View()->ImageIndex(), 2);
        QTRY_VERIFY2(window->windowTitle().startsWith(Folder + "z.bmp  [3/3]"), qPrintable(window->windowTitle()));
        QVERIFY(window->Actions().Find("actUndo")->isEnabled());

        Run("actUndo");
        QVERIFY(QFileInfo::exists(Folder + "b.bmp"));
        QVERIFY(!QFileInfo::exists(Folder + "z.bmp"));
        QTRY_COMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        QCOMPARE(window->View()->ImageCount(), 3);
        QTRY_VERIFY2(window->windowTitle().startsWith(Folder + "b.bmp  [2/3]"), qPrintable(window->windowTitle()));
        QVERIFY(Errors.isEmpty());
    }

    void undoIsRefusedWhenTheOldNameWasTaken()
    {
        QVERIFY(Open("b.bmp"));
        Names = {"z.bmp"};
        Run("actRename");
        QVERIFY(QFile::copy(Folder + "a.bmp", Folder + "b.bmp"));  // another program took the name
        const QByteArray taken = ReadAll(Folder + "b.bmp");
        Run("actUndo");
        QCOMPARE(Errors.size(), 1);
        QVERIFY2(Errors[0].startsWith("元に戻せませんでした。\n\n" + Folder + "b.bmp"), qPrintable(Errors[0]));
        QCOMPARE(ReadAll(Folder + "b.bmp"), taken);
        QVERIFY(QFileInfo::exists(Folder + "z.bmp"));
        QCOMPARE(window->View()->CurrentName(), QStringLiteral("z.bmp"));
    }

    // The same name, or a dialog closed, does nothing: no step to undo.
    void theSameNameDoesNothing()
    {
        QVERIFY(Open("b.bmp"));
        Names = {"b.bmp"};
        Run("actRename");
        QCOMPARE(Reasons, QStringList{""});
        QCOMPARE(window->View()->CurrentName(), QStringLiteral("b.bmp"));
        QVERIFY(!window->Actions().Find("actUndo")->isEnabled());
    }

private:
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool Open(const QString& name)
    {
        window = std::make_unique<TfrmMain>(Ini);
        window->ShowError = [this](const QString& text, const QString&) { Errors << text; };
        // The dialog's part: each name of Names in turn until one is taken.
        window->AskNewName = [this](const QString& current, const std::function<QString(const QString&)>& rename) {
            Tried << current;
            for (const QString& name : Names) {
                const QString reason = rename(name);
                Reasons << reason;
                if (reason.isEmpty())
                    return true;
            }
            return false;
        };
        return ShowOn(*window, name);
    }

    void Run(const char* action) { RunCommand(*window, action); }

    std::unique_ptr<TfrmMain> window;
    QStringList Names;
    QStringList Tried;
    QStringList Reasons;
    QStringList Errors;
};

QTEST_MAIN(RenameTest)
#include "rename_qtest.moc"
