// The toolbar customizer: adding, removing, ordering and resetting the
// toolbar's buttons, the bars shown, and the layout kept in Toolbar.ini.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

#include "WindowTestBase.h"
#include "app/TfrmCustomizeToolBar.h"
#include "app/uMain.h"

// Each test function starts in a fresh sandbox set up by init, and the toolbar layout is read from
// and written to the Ini that the base class provides.
class ToolbarTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function, and a failed QVERIFY here fails that test
    // before it runs.
    void init() { QVERIFY(MakeSandbox()); }

    void theDialogAddsRemovesOrdersAndResets()
    {
        TfrmCustomizeToolBar dialog(TToolbarLayout::Default(), nullptr);
        QCOMPARE(dialog.Layout().Items, TToolbarLayout::Default().Items);
        // Add the delete command below the first button.
        dialog.lbItems->setCurrentRow(0);
        Select(dialog.lbAvailable, "actDelete");
        dialog.btnAdd->click();
        QCOMPARE(dialog.Layout().Items.mid(0, 3), QStringList({"actOpen", "actDelete", "-"}));
        QVERIFY(!Names(dialog.lbAvailable).contains("actDelete"));
        QVERIFY2(Names(dialog.lbAvailable).contains("-"), "a separator can always be added");
        // Move it to the top, then remove the first separator.
        dialog.btnUp->click();
        QCOMPARE(dialog.Layout().Items.mid(0, 2), QStringList({"actDelete", "actOpen"}));
        // The first click moved actDelete from row 1 to row 0 and the selection went with it, so
        // this second click finds it at row 0 and changes nothing.
        dialog.btnUp->click();  // at the top already
        QCOMPARE(dialog.Layout().Items.first(), QStringLiteral("actDelete"));
        // After the move, row 2 holds the first separator, which is what Remove takes out.
        dialog.lbItems->setCurrentRow(2);
        dialog.btnRemove->click();
        QCOMPARE(dialog.Layout().Items.mid(0, 3), QStringList({"actDelete", "actOpen", "actPrevImage"}));
        dialog.chkToolBar->setChecked(false);
        QVERIFY(!dialog.Layout().ToolBarVisible);
        dialog.btnReset->click();
        QCOMPARE(dialog.Layout().Items, TToolbarLayout::Default().Items);
    }

    void theLayoutIsAppliedAndKeptInToolbarIni()
    {
        {
            // The inner scope destroys this window before the second one is built, so the second
            // can only get the layout from Toolbar.ini.
            TfrmMain window(Ini);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(ButtonNames(window), TToolbarLayout::Default().Items);
            // trigger() runs the modal dialog's own event loop, so this timer fires while the
            // dialog is open, and trigger() returns only after accept().
            QTimer::singleShot(0, [] {
                auto* dialog = dynamic_cast<TfrmCustomizeToolBar*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // With no row selected, Add appends the command, which is why the last button is
                // checked afterwards.
                dialog->lbItems->setCurrentRow(-1);
                Select(dialog->lbAvailable, "actRotateRight");
                dialog->btnAdd->click();
                dialog->chkPositionBar->setChecked(false);
                dialog->accept();
            });
            window.Actions()["actCustomizeToolBar"]->trigger();
            QCOMPARE(ButtonNames(window).last(), QStringLiteral("actRotateRight"));
            QVERIFY(!window.findChild<QToolBar*>(QStringLiteral("PositionToolBar"))->isVisible());
            QVERIFY(window.close());
        }
        TfrmMain again(Ini);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(ButtonNames(again).last(), QStringLiteral("actRotateRight"));
        QVERIFY(again.findChild<QToolBar*>(QStringLiteral("PositionToolBar"))->isHidden());
    }

private:
    // Items are matched by their Qt::UserRole name, not their text. If nothing matches, the
    // selection is left as it was; if several match, the last one wins.
    static void Select(QListWidget* list, const char* name)
    {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::UserRole).toString() == QLatin1String(name))
                list->setCurrentRow(i);
        }
    }

    static QStringList Names(QListWidget* list)
    {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->data(Qt::UserRole).toString();
        return names;
    }

    // Separators are written as "-" so the list compares directly with TToolbarLayout::Items.
    static QStringList ButtonNames(const TfrmMain& window)
    {
        QStringList names;
        for (QAction* action : window.findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    }
};

// QTEST_MAIN builds a full QApplication, which the windows and dialogs need.
QTEST_MAIN(ToolbarTest)
#include "toolbar_qtest.moc"
