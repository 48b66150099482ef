// The options dialog on real settings: each page loads the settings, OK
// saves the pages visited and Cancel saves nothing; values outside a field's
// range stay unless changed; the mouse and key pages edit the bindings.

#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <stdexcept>

#include "platform/Lang.h"
#include "settings/ui/TfrmOptions.h"
#include "settings/ui/uOptionDlg.h"
#include "settings/uOption.h"

namespace {

// Returns nullptr with a warning naming the control when the page is null or has no child of type
// T with that object name. The warning in the log is what tells a maintainer which name the page
// lacks.
template <typename T> T* Find(QWidget* page, const char* name)
{
    auto* w = page ? page->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// One row of the OK/Cancel table. Page is the tree index selected before Change runs on that
// page's widget. Before may be null, and then the fresh settings from init are used. Saved is
// consulted only after OK.
struct TCase {
    const char* Name;
    int Page;
    std::function<void(TOption&)> Before; // settings before the dialog opens
    std::function<void(QWidget*)> Change; // what the user does on the page
    // True when the edit reached the settings. Several rows also check that neighbouring fields
    // kept their defaults, e.g. ConfirmDelete requires ConfirmMove still true and NaturalOrder
    // requires the other three flags still false.
    std::function<bool(const TOption&)> Saved;
};

// A function-local static, so the table is built once and both pagesSaveOnOkOnly_data and
// pagesSaveOnOkOnly index the same vector by position. Adding a row in the middle shifts the
// indices but not the row names.
const std::vector<TCase>& Cases()
{
    // Toggle rows expect the inverse of the default after one click, e.g. ShowLoading expects
    // false. "Buffer above range" types 50 and expects 10, the spin box's clamped maximum.
    // "DragPixel 500 changed" starts out of range but a real edit to 150 is saved.
    static const std::vector<TCase> cases {
        {"LoopList", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkLoopList")->click(); },
         [](const TOption& o) { return o.LoopList; }},
        {"AutoRotate", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkAutoRotate")->click(); },
         [](const TOption& o) { return o.AutoRotate; }},
        {"NoCursorInFullScreen", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkNoCursorInFullScr")->click(); },
         [](const TOption& o) { return !o.NoCursorInFullScreen; }},
        {"ShowLoading", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkShowLoading")->click(); },
         [](const TOption& o) { return !o.ShowLoading; }},
        {"ShrinkMode speed", 0, nullptr, [](QWidget* p) { Find<QComboBox>(p, "cbShrinkMode")->setCurrentIndex(1); },
         [](const TOption& o) { return o.ShrinkMode == 3; }},
        {"ShrinkMode 7 left on its item", 0, [](TOption& o) { o.ShrinkMode = 7; },
         [](QWidget* p) {
             // The combo first shows ShrinkMode 7 on item 2. The test moves away and back to item
             // 2 and still expects 7, so returning to the item that showed an out-of-range value
             // must not replace it with the item's own value.
             Find<QComboBox>(p, "cbShrinkMode")->setCurrentIndex(0);
             Find<QComboBox>(p, "cbShrinkMode")->setCurrentIndex(2);
         },
         [](const TOption& o) { return o.ShrinkMode == 7; }},
        {"BackColor white", 0, nullptr, [](QWidget* p) { Find<QPushButton>(p, "btnWhite")->click(); },
         [](const TOption& o) { return o.BackColor == 16777215; }},
        {"Buffer 0", 0, nullptr, [](QWidget* p) { Find<QSpinBox>(p, "edBufferCount")->setValue(0); },
         [](const TOption& o) { return o.Buffer == 0; }},
        {"Buffer above range", 0, nullptr, [](QWidget* p) { Find<QSpinBox>(p, "edBufferCount")->setValue(50); },
         [](const TOption& o) { return o.Buffer == 10; }},
        {"CaptionFormat default", 0, [](TOption& o) { o.CaptionFormat = QStringLiteral("<name>"); },
         [](QWidget* p) { Find<QPushButton>(p, "btnDefaultCaption")->click(); },
         [](const TOption& o) { return o.CaptionFormat == QStringLiteral("<path><name>  [<idx>/<count>] <zoom>%"); }},
        {"DragSpeed 5x", 0, nullptr, [](QWidget* p) { Find<QComboBox>(p, "cmbDragSpeed")->setCurrentIndex(4); },
         [](const TOption& o) { return o.DragSpeed == 5; }},
        {"DragPixel 500 changed", 0, [](TOption& o) { o.DragPixel = 500; },
         [](QWidget* p) { Find<QSpinBox>(p, "edDragPixel")->setValue(150); },
         [](const TOption& o) { return o.DragPixel == 150; }},
        {"Manage off", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkManageColor")->click(); },
         [](const TOption& o) { return !o.Color.Manage && o.Color.MonitorProfile.isEmpty(); }},
        {"Manage on", 0, [](TOption& o) { o.Color.Manage = false; },
         [](QWidget* p) { Find<QCheckBox>(p, "chkManageColor")->click(); },
         [](const TOption& o) { return o.Color.Manage; }},
        {"MonitorProfile typed", 0, nullptr,
         [](QWidget* p) { Find<QLineEdit>(p, "edMonitorProfile")->setText(" /srv/モニター.icc "); },
         [](const TOption& o) { return o.Color.Manage && o.Color.MonitorProfile == QStringLiteral("/srv/モニター.icc"); }},
        {"MonitorProfile cleared", 0, [](TOption& o) { o.Color.MonitorProfile = QStringLiteral("/srv/a.icc"); },
         [](QWidget* p) { Find<QLineEdit>(p, "edMonitorProfile")->clear(); },
         [](const TOption& o) { return o.Color.MonitorProfile.isEmpty(); }},
        {"NaturalOrder", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkNaturalOrder")->click(); },
         [](const TOption& o) { return o.NaturalOrder && !o.DateTaken && !o.OrientAll && !o.FullResolution; }},
        {"DateTaken", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkDateTaken")->click(); },
         [](const TOption& o) { return o.DateTaken && !o.NaturalOrder; }},
        {"OrientAll", 0, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkOrientAll")->click(); },
         [](const TOption& o) { return o.OrientAll && !o.FullResolution; }},
        {"FullResolution off", 0, [](TOption& o) { o.FullResolution = true; },
         [](QWidget* p) { Find<QCheckBox>(p, "chkFullResolution")->click(); },
         [](const TOption& o) { return !o.FullResolution; }},
        {"DragPixel2", 0, nullptr, [](QWidget* p) { Find<QSpinBox>(p, "edDragPixel2")->setValue(7); },
         [](const TOption& o) { return o.DragPixel2 == 7; }},
        {"ConfirmDelete", 1, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkConfirmDelete")->click(); },
         [](const TOption& o) { return !o.ConfirmDelete && o.ConfirmMove; }},
        {"ConfirmMove", 1, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkConfirmMove")->click(); },
         [](const TOption& o) { return !o.ConfirmMove && o.ConfirmDelete; }},
        {"OpenLastFolder", 2, nullptr, [](QWidget* p) { Find<QRadioButton>(p, "rbOpenLastFolder")->click(); },
         [](const TOption& o) { return o.OpenLastFolder; }},
        {"StartFolder", 2, nullptr, [](QWidget* p) { Find<QLineEdit>(p, "edStartFolder")->setText("/srv/pics"); },
         [](const TOption& o) { return o.StartFolder == QStringLiteral("/srv/pics"); }},
        {"OpenLastFile", 2, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkOpenLastFile")->click(); },
         [](const TOption& o) { return o.OpenLastFile; }},
        {"MultiProcess", 2, nullptr, [](QWidget* p) { Find<QCheckBox>(p, "chkMultiProcess")->click(); },
         [](const TOption& o) { return !o.MultiProcess; }},
        {"window size", 2, nullptr,
         [](QWidget* p) {
             // Checking the box first turns the fixed size on; the width and height typed
             // afterwards must be saved together with the flag.
             Find<QCheckBox>(p, "chkSpecifyWindowSize")->click();
             Find<QSpinBox>(p, "chkSizeW")->setValue(640);
             Find<QSpinBox>(p, "chkSizeH")->setValue(480);
         },
         [](const TOption& o) { return o.SpecifyWindowSize && o.SpecifiedWidth == 640 && o.SpecifiedHeight == 480; }},
    };
    // A reference to the static table; it lives until the program exits.
    return cases;
}

} // namespace

// Every test function gets its own settings file in a new temporary directory, because init runs
// before each of them.
class OptionDlgTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function and every data row. Resetting Dir removes the
    // previous directory with its ini file, so no row sees settings written by another.
    void init()
    {
        Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(Dir->isValid());
        // Dir must exist and be valid before the settings take a path inside it.
        Option = std::make_unique<TOption>(Dir->filePath("Zorvin.ini"), QSize(1024, 768));
    }

    // OK saves the change of the page visited; Cancel and the close button
    // leave every setting as it was.
    void pagesSaveOnOkOnly_data()
    {
        // index selects the row in Cases; result is the dialog code handed to done.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        for (int i = 0; i < int(Cases().size()); ++i) {
            // Each case yields two rows, "<name> OK" and "<name> Cancel", sharing the same index.
            QTest::newRow(qPrintable(QStringLiteral("%1 OK").arg(Cases()[size_t(i)].Name))) << i << int(QDialog::Accepted);
            QTest::newRow(qPrintable(QStringLiteral("%1 Cancel").arg(Cases()[size_t(i)].Name)))
                << i << int(QDialog::Rejected);
        }
    }

    void pagesSaveOnOkOnly()
    {
        QFETCH(int, index);
        QFETCH(int, result);
        const TCase& c = Cases()[size_t(index)];
        // Before is applied before the baseline is taken, so the Cancel comparison already
        // contains that change.
        if (c.Before)
            c.Before(*Option);
        // Written saves first and then reads, giving the byte form of the settings as they stand
        // before the dialog opens.
        const QByteArray before = Written();
        {
            // The dialog lives in its own block, so whatever it does on close or destruction has
            // happened before the settings are inspected.
            TfrmOptionDlg dialog(*Option, nullptr);
            dialog.SelectPage(c.Page);
            QCOMPARE(dialog.CurrentPageIndex(), c.Page);
            // Page returns null for a page never built; this guards the Change call that
            // dereferences it.
            QVERIFY(dialog.Page(c.Page));
            c.Change(dialog.Page(c.Page));
            // Accepted stands for OK; Rejected stands for Cancel and the close button alike.
            dialog.done(result);
        }
        // After OK only the row's own predicate is checked. After Cancel the whole file must be
        // byte-identical, which catches a change to any setting, not just the one edited.
        if (result == QDialog::Accepted)
            QVERIFY(c.Saved(*Option));
        else
            QCOMPARE(Written(), before);
    }

    // Opening and confirming without touching a field keeps values that lie
    // outside its range; the page shows them brought into range.
    void valuesOutsideTheRangesStayUntouched()
    {
        // All five values lie outside what their controls can show.
        Option->DragPixel = 500;
        Option->DragPixel2 = -5;
        Option->Buffer = 40;
        Option->DragSpeed = 15;
        Option->ShrinkMode = 7;
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SelectPage(0);
        QWidget* page = dialog.Page(0);
        // The spin boxes clamp the display to 200 and 1. The drag-speed combo has no item for 15,
        // so it shows none (-1). ShrinkMode 7 is shown on item 2.
        QCOMPARE(Find<QSpinBox>(page, "edDragPixel")->value(), 200);
        QCOMPARE(Find<QSpinBox>(page, "edDragPixel2")->value(), 1);
        QCOMPARE(Find<QComboBox>(page, "cmbDragSpeed")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(page, "cbShrinkMode")->currentIndex(), 2);
        // Accepting without any edit must write none of the clamped display values back.
        dialog.accept();
        QCOMPARE(Option->DragPixel, 500);
        QCOMPARE(Option->DragPixel2, -5);
        QCOMPARE(Option->Buffer, 40);
        QCOMPARE(Option->DragSpeed, 15);
        QCOMPARE(Option->ShrinkMode, 7);
    }

    // The monitor profile's button chooses a file into the field, which is
    // open to edits only while colours are managed; a cancelled choice
    // keeps what the field held.
    void monitorProfileIsChosenFromAFile()
    {
        // An empty file is enough; it gives the file dialog an existing path to select.
        const QString profile = Dir->filePath(QStringLiteral("monitor.icc"));
        QFile file(profile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A distinct earlier value, so the cancelled choice below can be told apart from the
        // chosen one.
        Option->Color.MonitorProfile = QStringLiteral("/srv/old.icc");
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SelectPage(0);
        QWidget* page = dialog.Page(0);
        auto* field = Find<QLineEdit>(page, "edMonitorProfile");
        auto* browse = Find<QPushButton>(page, "btnMonitorProfile");
        auto* manage = Find<QCheckBox>(page, "chkManageColor");
        // Colour management is on in fresh settings, so the field and its button start enabled.
        QVERIFY(manage->isChecked());
        QVERIFY(field->isEnabled() && browse->isEnabled());

        // The answer is scheduled before the click, because the click opens a modal dialog whose
        // own event loop runs the zero-delay timer.
        AnswerNextFileDialog(QString());
        browse->click();
        QCOMPARE(field->text(), QStringLiteral("/srv/old.icc"));
        AnswerNextFileDialog(profile);
        browse->click();
        QCOMPARE(field->text(), profile);

        // Unchecking disables both controls, but the path already chosen is still saved next to
        // Manage being false.
        manage->click();
        QVERIFY(!field->isEnabled() && !browse->isEnabled());
        dialog.accept();
        QCOMPARE(Option->Color.MonitorProfile, profile);
        QVERIFY(!Option->Color.Manage);
    }

    // The tree, the header and the built-once pages.
    void pagesAreBuiltOnFirstVisitAndKeepTheirEdits()
    {
        TfrmOptionDlg dialog(*Option, nullptr);
        auto* tree = dialog.findChild<QTreeWidget*>("TV");
        // Eight pages, listed in this fixed order in the tree.
        QCOMPARE(tree->topLevelItemCount(), 8);
        const QStringList titles{"メイン画面", "ファイル操作", "全般", "外部プログラム",
                                 "マウス", "キーボード", "Susieプラグイン", "関連付け"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(tree->topLevelItem(i)->text(0), titles[i]);
        // No page is built before its first visit.
        for (int i = 0; i < 8; ++i)
            QVERIFY(!dialog.Page(i));
        dialog.SelectPage(0);
        Find<QCheckBox>(dialog.Page(0), "chkLoopList")->click();
        // Choosing a tree item switches pages just as SelectPage does, and the header label
        // follows the page.
        tree->setCurrentItem(tree->topLevelItem(5));
        QCOMPARE(dialog.CurrentPageIndex(), 5);
        QCOMPARE(dialog.findChild<QLabel*>("lbCaption")->text(), QStringLiteral("キーボードの機能割り当て"));
        // Both 8 and -1 lie outside 0..7 and are ignored; the current page stays 5.
        dialog.SelectPage(8);
        dialog.SelectPage(-1);
        QCOMPARE(dialog.CurrentPageIndex(), 5);
        dialog.SelectPage(0);
        // Page 0 was not rebuilt on return, so the click made before leaving it is still there.
        QVERIFY(Find<QCheckBox>(dialog.Page(0), "chkLoopList")->isChecked());
        // Page 1 was never visited and is still unbuilt.
        QVERIFY(!dialog.Page(1));
        dialog.SelectPage(3);
        QCOMPARE(dialog.findChild<QLabel*>("lbCaption")->text(), QStringLiteral("外部プログラム登録"));
        // OK saves page 0's edit even though page 3 is current.
        dialog.accept();
        QVERIFY(Option->LoopList);
    }

    // A page that cannot be built shows why; the others still work and save.
    // A page reached by its name is the tree item of that name, whatever its
    // place; a name the dialog lacks reaches none.
    void pagesAreReachedByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Each name maps to its tree position; unknown and empty names map to -1.
        QTest::newRow("program") << QStringLiteral("OPTION_PROGRAM") << 3;
        QTest::newRow("file") << QStringLiteral("OPTION_FILE") << 1;
        QTest::newRow("susie") << QStringLiteral("OPTION_SUSIE") << 6;
        QTest::newRow("association") << QStringLiteral("OPTION_ASSOCIATION") << 7;
        QTest::newRow("unknown") << QStringLiteral("OPTION_NONE") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void pagesAreReachedByName()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        TfrmOptionDlg dialog(*Option, nullptr);
        QCOMPARE(dialog.PageNamed(name), index);
        if (index < 0) {
            // PageName gives an empty string for an index that is not a page.
            QVERIFY(dialog.PageName(index).isEmpty());
            return;
        }
        QCOMPARE(dialog.PageName(index), name);
        dialog.SelectPage(dialog.PageNamed(name));
        // The tree item's text is the translation of the page name, so reaching a page by name
        // lands on the item whose text is Tr(name).
        QCOMPARE(dialog.findChild<QTreeWidget*>("TV")->currentItem()->text(0), Tr(name.toLatin1().constData()));
    }

    void aPageThatFailsLeavesTheDialogUsable()
    {
        TfrmOptionDlg dialog(*Option, nullptr);
        // The factory for page 1 throws. The test only passes if the dialog catches the exception
        // and shows its message in a label named lbPageFailed.
        dialog.SetPageFactory(1, [](TOption&, QWidget*) -> TfrmOptions* { throw std::runtime_error("broken page"); });
        dialog.SelectPage(1);
        QVERIFY(!dialog.Page(1));
        auto* note = dialog.findChild<QLabel*>("lbPageFailed");
        QVERIFY(note);
        QVERIFY(note->text().contains("broken page"));
        // Selecting the failed page again must neither add a second note nor throw.
        dialog.SelectPage(1); // again: no second note, no crash
        dialog.SelectPage(2);
        Find<QCheckBox>(dialog.Page(2), "chkOpenLastFile")->click();
        dialog.accept();
        QVERIFY(Option->OpenLastFile);
    }

    // Gestures show by their display names; a stored name that is no
    // gesture shows as stored and is written back unchanged.
    void mousePageKeepsUnknownNames()
    {
        // Bindings are stored as a comma-separated list of gesture names; the second one here is
        // no gesture.
        Option->ZvFuncs[0].Mouse = QStringLiteral("MS_WHEELDOWN,MS_BOGUS");
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SelectPage(4);
        QWidget* page = dialog.Page(4);
        auto* lv = Find<QTreeWidget>(page, "LV");
        // One row per function, ZvFuncCount in all.
        QCOMPARE(lv->topLevelItemCount(), ZvFuncCount);
        QCOMPARE(lv->topLevelItem(0)->text(0), QStringLiteral("次の画像"));
        // Known names show by their display name; the unknown one shows as stored, in its original
        // place in the list.
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("ホイール↓,MS_BOGUS"));
        QCOMPARE(lv->topLevelItem(1)->text(1), QStringLiteral("ホイール↑"));
        QCOMPARE(lv->topLevelItem(4)->text(1), QStringLiteral("ホイールクリック"));
        auto* list = Find<QListWidget>(page, "lbMouse");
        auto* cmb = Find<QComboBox>(page, "cmb");
        // The combo offers nine gestures.
        QCOMPARE(cmb->count(), 9);
        lv->setCurrentItem(lv->topLevelItem(0));
        // Selecting a function fills the list with its two stored entries and puts the combo on
        // the first entry's gesture.
        QCOMPARE(list->count(), 2);
        QCOMPARE(cmb->currentText(), QStringLiteral("ホイール↓"));
        list->setCurrentRow(1); // no gesture of that name: no item
        QCOMPARE(cmb->currentIndex(), -1);
        // Left click to two functions.
        for (int row : {2, 3}) {
            lv->setCurrentItem(lv->topLevelItem(row));
            // Item 1 is the left click, as the row text checked below shows.
            cmb->setCurrentIndex(1);
            Find<QPushButton>(page, "btnAssignMouse")->click();
            Find<QPushButton>(page, "btnAssignMouse")->click(); // twice adds once
            QCOMPARE(lv->topLevelItem(row)->text(1), QStringLiteral("左クリック"));
        }
        // Delete the wheel from the first row: the unknown name stays.
        lv->setCurrentItem(lv->topLevelItem(0));
        // Removes the selected list entry, here the wheel.
        list->setCurrentRow(0);
        Find<QPushButton>(page, "btnDeleteMouse")->click();
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("MS_BOGUS"));
        dialog.accept();
        // The unknown name is written back as stored, and the display names are written back as
        // stored names. Row 1 was never touched and keeps its default.
        QCOMPARE(Option->ZvFuncs[0].Mouse, QStringLiteral("MS_BOGUS"));
        QCOMPARE(Option->ZvFuncs[2].Mouse, QStringLiteral("MS_LEFTCLICK"));
        QCOMPARE(Option->ZvFuncs[3].Mouse, QStringLiteral("MS_LEFTCLICK"));
        QCOMPARE(Option->ZvFuncs[1].Mouse, QStringLiteral("MS_WHEELUP"));
    }

    void keyPageComposesAssignsAndDeletes()
    {
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SelectPage(5);
        QWidget* page = dialog.Page(5);
        auto* lv = Find<QTreeWidget>(page, "LV");
        auto* list = Find<QListWidget>(page, "lbShortcut");
        auto* key = Find<QComboBox>(page, "edHotKey");
        auto* state = Find<QLabel>(page, "lbHotKeyState");
        // The key combo offers 41 keys; the state label stays empty until a function is chosen.
        QCOMPARE(key->count(), 41);
        QCOMPARE(state->text(), QString());
        // Row 0 defaults to Down and row 2 to Del.
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("Down"));
        QCOMPARE(lv->topLevelItem(2)->text(1), QStringLiteral("Del"));
        lv->setCurrentItem(lv->topLevelItem(0));
        QCOMPARE(state->text(), QStringLiteral("Down"));
        Find<QCheckBox>(page, "chkCtrl")->click();
        Find<QCheckBox>(page, "chkAlt")->click();
        key->setEditText(QStringLiteral("Num +"));
        // The composed key reads modifiers in Ctrl, Alt order, each followed by a plus sign, then
        // the key.
        QCOMPARE(state->text(), QStringLiteral("Ctrl+Alt+Num +"));
        Find<QPushButton>(page, "btnAssignKey")->click();
        // A second assign of the same key adds nothing.
        Find<QPushButton>(page, "btnAssignKey")->click();
        // The new key is appended after the existing one, separated by a comma.
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("Down,Ctrl+Alt+Num +"));
        // Selecting a list entry loads its modifiers and key back into the editors.
        list->setCurrentRow(1);
        QVERIFY(Find<QCheckBox>(page, "chkCtrl")->isChecked());
        QVERIFY(Find<QCheckBox>(page, "chkAlt")->isChecked());
        QVERIFY(!Find<QCheckBox>(page, "chkShift")->isChecked());
        QCOMPARE(key->currentText(), QStringLiteral("Num +"));
        // Down carries no modifiers, so Ctrl clears when it is selected.
        list->setCurrentRow(0);
        QVERIFY(!Find<QCheckBox>(page, "chkCtrl")->isChecked());
        QCOMPARE(state->text(), QStringLiteral("Down"));
        // Row 1 is selected again so the refused key below is tried against a real entry.
        list->setCurrentRow(1);

        // A key with the list separator is refused with a message.
        key->setEditText(QStringLiteral(","));
        // The answer is scheduled before the click that shows the box. message outlives the timer
        // because it lives to the end of this test.
        QString message;
        AnswerNextBox(&message);
        Find<QPushButton>(page, "btnAssignKey")->click();
        QCOMPARE(message, QStringLiteral("「,」を含むキーは割り当てられません"));
        // The refused key leaves the row as it was.
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("Down,Ctrl+Alt+Num +"));

        // Remove Down from the next image; remove Del until the cell is empty.
        list->setCurrentRow(0);
        // Deleting entry 0 leaves entry 0 selected, now the former second key.
        Find<QPushButton>(page, "btnDeleteHotKey")->click();
        QCOMPARE(list->currentRow(), 0);
        lv->setCurrentItem(lv->topLevelItem(2));
        // Del was row 2's only key, so the cell becomes empty.
        Find<QPushButton>(page, "btnDeleteHotKey")->click();
        QCOMPARE(lv->topLevelItem(2)->text(1), QString());
        // Nothing chosen: the message, nothing changes.
        AnswerNextBox(&message);
        // With the cell emptied, no entry is selected, and the delete shows the message instead.
        Find<QPushButton>(page, "btnDeleteHotKey")->click();
        QCOMPARE(message, QStringLiteral("削除したいキー割り当てを「現在の割り当て一覧」から選んでください"));
        dialog.accept();
        // Only the composed key remains on row 0; row 1 was never touched and keeps Up.
        QCOMPARE(Option->ZvFuncs[0].Key, QStringLiteral("Ctrl+Alt+Num +"));
        QCOMPARE(Option->ZvFuncs[2].Key, QString());
        QCOMPARE(Option->ZvFuncs[1].Key, QStringLiteral("Up"));
    }

    // A switch of language re-applies the texts of the open dialog.
    void aLanguageSwitchReachesTheOpenDialog()
    {
        TfrmOptionDlg dialog(*Option, nullptr);
        dialog.SelectPage(4);
        // ZORVIN_LANG_DIR is the directory scanned for language files; the test needs a language
        // with id 1033 to exist there.
        const auto languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
        QVERIFY(Lang::Select(1033, languages));
        auto* lv = Find<QTreeWidget>(dialog.Page(4), "LV");
        // All three texts are read while the other language is active.
        const QString title = dialog.findChild<QTreeWidget*>("TV")->topLevelItem(2)->text(0);
        const QString caption = dialog.findChild<QLabel*>("lbCaption")->text();
        const QString wheel = lv->topLevelItem(0)->text(1);
        // The built-in language is restored before any comparison, because a failing QCOMPARE
        // returns at once and would otherwise leave the language switched for the later tests.
        Lang::Select(Lang::BuiltInId, {});
        QCOMPARE(title, QStringLiteral("General"));
        QCOMPARE(caption, QStringLiteral("Mouse Assignments"));
        QVERIFY(wheel != QStringLiteral("ホイール↓"));
        // The switch back is re-applied to the open page as well.
        QCOMPARE(lv->topLevelItem(0)->text(1), QStringLiteral("ホイール↓"));
    }

private:
    // The settings file as the settings would write it now.
    QByteArray Written()
    {
        // Save writes the file; a file that cannot be opened reads as an empty array.
        Option->Save();
        QFile file(Option->FileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers the next message box, keeping its text.
    void AnswerNextBox(QString* text)
    {
        // Cleared first, so a box that never appears leaves the text empty and the comparison
        // fails.
        text->clear();
        // The zero-delay timer fires inside the message box's modal loop. If the active modal
        // widget is no message box, nothing is answered.
        QTimer::singleShot(0, this, [text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->accept();
            }
        });
    }

    // Chooses path in the next file dialog; an empty path cancels it.
    void AnswerNextFileDialog(const QString& path)
    {
        // The lambda copies path, so the caller's string may go away before the timer fires.
        QTimer::singleShot(0, this, [path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A rejected dialog means a cancelled choice, and the page keeps its field as it was.
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // The path is selected before accepting, so it is the file the dialog returns to the
            // page.
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Dir owns the temporary directory holding the settings file.
    std::unique_ptr<QTemporaryDir> Dir;
    // Declared after Dir, so it is destroyed first, while its file's directory still exists.
    std::unique_ptr<TOption> Option;
};

// QTEST_MAIN creates the QApplication the dialogs need and runs each private slot, with init
// before each one. The moc include is needed because the Q_OBJECT class sits in this .cpp.
QTEST_MAIN(OptionDlgTest)
#include "optiondlg_qtest.moc"
