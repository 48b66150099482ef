// The program in another language: every text of the program has an entry
// in the English file we ship, the language menu switches the main window
// and an open dialog at once and back, and the choice is kept in Zorvin.ini.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include <functional>

#include "WindowTestBase.h"
#include "app/TfrmCustomizeToolBar.h"
#include "app/UiTexts.h"
#include "app/uMain.h"
#include "app/uSlideShow.h"
#include "platform/Lang.h"
#include "platform/TProfileFile.h"
#include "settings/uOption.h"

class LanguageTest : public TWindowTestBase {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(MakeSandbox());
        // The program's folder is the settings file's.
        QVERIFY(QFile::copy(QStringLiteral(ZORVIN_LANG_DIR "/English.lng"), Dir->filePath("English.lng")));
    }
    // The chosen language is held by Lang for the whole process, so each test ends back in the
    // built-in one; otherwise English picked in one test would already be on when the next test
    // builds its window.
    void cleanup() { Lang::Select(Lang::BuiltInId, {}); }

    void theEnglishFileHasEveryTextWithItsPlaceholders()
    {
        // The texts are registered before DefaultNames is read, so the loop below sees every text
        // the program defines and not just those touched so far.
        RegisterAllTexts();
        const auto english = Lang::ReadFile(QStringLiteral(ZORVIN_LANG_DIR "/English.lng"));
        QVERIFY(english);
        // The English file's id is the number the settings keep for English, the same 1033 that
        // theLanguageIsKeptInTheSettings reads back.
        QCOMPARE(english->Info.Id, 1033);
        static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
        QStringList missing, mismatched;
        for (const QString& name : Lang::DefaultNames()) {
            // Entries are looked up by the lower-case name, so a name in the file matches whatever
            // its case.
            const auto entry = english->Entries.constFind(name.toLower());
            if (entry == english->Entries.constEnd()) {
                missing << name;
                continue;
            }
            // Placeholders are compared as sorted lists, so a translation may reorder them but
            // must keep each one. For example, "%1 of %2" against "%2: %1" gives [%1, %2] both
            // times and matches, while dropping %2 is a mismatch.
            QStringList ours, theirs;
            for (auto it = placeholder.globalMatch(Lang::DefaultText(name)); it.hasNext();)
                ours << it.next().captured();
            for (auto it = placeholder.globalMatch(*entry); it.hasNext();)
                theirs << it.next().captured();
            ours.sort();
            theirs.sort();
            if (ours != theirs)
                mismatched << name;
        }
        // Both lists are gathered over every name before either check fails, so one run reports
        // all bad entries at once.
        QVERIFY2(missing.isEmpty(), qPrintable("no English text for: " + missing.join(", ")));
        QVERIFY2(mismatched.isEmpty(), qPrintable("placeholders differ in: " + mismatched.join(", ")));
    }

    void theMenuSwitchesTheWindowAndAnOpenDialogAndBack()
    {
        TfrmMain window(Ini);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu* languages = LanguageMenu(window);
        QVERIFY(languages);
        QStringList names;
        for (QAction* item : languages->actions())
            names << item->text();
        // The built-in Japanese is at index 0 and English at index 1; the tests below pick
        // languages by these places.
        QCOMPARE(names, QStringList({QStringLiteral("日本語"), QStringLiteral("English")}));
        QVERIFY(languages->actions().at(0)->isChecked());
        QCOMPARE(MenuTitles(window).first(), QStringLiteral("ファイル(&F)"));

        // The dialog is open before the switch, so its texts must change in place rather than only
        // in dialogs made later.
        TfrmSlideShow dialog(&window);
        dialog.show();
        languages->actions().at(1)->trigger();
        QVERIFY(languages->actions().at(1)->isChecked());
        QCOMPARE(MenuTitles(window).first(), QStringLiteral("&File"));
        QCOMPARE(window.Actions()["actNextImage"]->text(), QStringLiteral("Next Image"));
        QCOMPARE(window.Actions()["actNextImage"]->toolTip(), QStringLiteral("Next image"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Slideshow Settings"));
        QCOMPARE(dialog.chkRepeat->text(), QStringLiteral("Repeat"));

        // Qt's own texts (standard buttons, file dialogs) follow.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        // Going back must reach all three places again: the menu bar, the open dialog and Qt's own
        // translations.
        languages->actions().at(0)->trigger();
        QCOMPARE(MenuTitles(window).first(), QStringLiteral("ファイル(&F)"));
        QCOMPARE(dialog.chkRepeat->text(), QStringLiteral("繰り返す"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    }

    void theLanguageIsKeptInTheSettings()
    {
        {
            TfrmMain window(Ini);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            LanguageMenu(window)->actions().at(1)->trigger();
            QVERIFY(window.close());
        }
        // The default 0 makes a missing Language value fail the comparison instead of passing by
        // chance.
        QCOMPARE(TProfileFile(Ini).ReadInteger(QStringLiteral("General"), QStringLiteral("Language"), 0), 1033);
        // The next start begins in the built-in language, as a new process does.
        Lang::Select(Lang::BuiltInId, {});
        TfrmMain again(Ini);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QVERIFY(LanguageMenu(again)->actions().at(1)->isChecked());
        QCOMPARE(MenuTitles(again).first(), QStringLiteral("&File"));
        // The commands too: menu items, toolbar hints, the customizer's lists.
        QCOMPARE(again.Actions()["actNextImage"]->text(), QStringLiteral("Next Image"));
        QCOMPARE(again.Actions()["actNextImage"]->toolTip(), QStringLiteral("Next image"));
        // The category names that group the commands are translated as well.
        QCOMPARE(again.Actions()["actOpen"]->property("Category").toString(), QStringLiteral("File"));
        TfrmCustomizeToolBar dialog(TToolbarLayout::Default(),
                                    [&again](const QString& name) { return again.Actions().Find(name); });
        // rows returns the texts of the list with the given object name; if no such list exists it
        // returns nothing, and the check then prints the empty list.
        const auto rows = [&dialog](const char* list) {
            QStringList texts;
            const auto* widget = dialog.findChild<QListWidget*>(QLatin1String(list));
            for (int i = 0; widget && i < widget->count(); ++i)
                texts << widget->item(i)->text();
            return texts;
        };
        QVERIFY2(rows("lbItems").contains(QStringLiteral("Next Image")), qPrintable(rows("lbItems").join(", ")));
        QVERIFY2(rows("lbAvailable").contains(QStringLiteral("Actual Size")), qPrintable(rows("lbAvailable").join(", ")));
    }

    // In English no two items of a menu share a letter, and the submenus
    // and the file commands have theirs.
    void theEnglishMenusHaveUniqueAccessKeys()
    {
        TfrmMain window(Ini);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LanguageMenu(window)->actions().at(1)->trigger();
        QStringList all, clashes;
        QMenu* languages = LanguageMenu(window);  // the languages' own names
        // walk is a std::function so that it can call itself for submenus. Each menu gets its own
        // table of used letters, so the same letter in two different menus is allowed.
        const std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            QHash<QChar, QString> used;
            for (QAction* item : menu->actions()) {
                // The language menu is skipped because each language appears under its own name,
                // and those names are not bound to unique letters.
                if (item->isSeparator() || menu == languages)
                    continue;
                all << item->text();
                const QChar key = AccessKey(item->text());
                // A clash is recorded as the earlier item and the later one, for example "&Copy /
                // &Close".
                if (!key.isNull() && used.contains(key))
                    clashes << used[key] + " / " + item->text();
                else if (!key.isNull())
                    used.insert(key, item->text());
                if (item->menu())
                    walk(item->menu());
            }
        };
        // Only the items inside each top menu are checked against each other; the menu bar's own
        // titles are never compared.
        for (QAction* top : window.findChild<QMenuBar*>()->actions())
            walk(top->menu());
        // These texts must appear exactly, ampersand included, so each item also keeps its chosen
        // access letter.
        for (const char* text : {"Open &With", "&Set as Wallpaper...", "&Copy to Folder...", "&Move to Folder...",
                                 "&Language"})
            QVERIFY2(all.contains(QLatin1String(text)), qPrintable(text + (" not in " + all.join(", "))));
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(", ")));
    }

    // A language whose file has gone: the built-in Japanese.
    void anUnknownLanguageStartsInJapanese()
    {
        TProfileFile ini(Ini);
        // This id has no file in the sandbox, where only English.lng lies, so the window cannot
        // load that language.
        ini.WriteInteger(QStringLiteral("General"), QStringLiteral("Language"), 1049);
        ini.Flush();
        TfrmMain window(Ini);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The unknown id falls back to the built-in language, and the menu marks Japanese as
        // checked to match.
        QCOMPARE(Lang::CurrentId(), Lang::BuiltInId);
        QVERIFY(LanguageMenu(window)->actions().at(0)->isChecked());
    }

private:
    // The letter after a single "&", upper case; null for none.
    static QChar AccessKey(const QString& text)
    {
        // "&&" stands for a literal ampersand and is stepped over by the ++i below. A "&" in the
        // last place has no letter after it and is ignored. For example, "Save && &Quit" gives 'Q'
        // and "a&b" gives 'B'.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&')
                continue;
            if (text[i + 1] != '&')
                return text[i + 1].toUpper();
            ++i;
        }
        return QChar();
    }

    static QStringList MenuTitles(const TfrmMain& window)
    {
        QStringList titles;
        for (QAction* menu : window.findChild<QMenuBar*>()->actions())
            titles << menu->text();
        return titles;
    }

    // The menu is found by its first item alone, one that is checkable and carries the built-in id
    // as data. Any other menu that started the same way would be taken instead, and nullptr means
    // no menu matched.
    static QMenu* LanguageMenu(const TfrmMain& window)
    {
        for (QMenu* menu : window.findChildren<QMenu*>()) {
            const auto items = menu->actions();
            if (!items.isEmpty() && items.first()->data().toInt() == Lang::BuiltInId && items.first()->isCheckable())
                return menu;
        }
        return nullptr;
    }
};

QTEST_MAIN(LanguageTest)
#include "language_qtest.moc"
