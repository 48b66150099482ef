/*
 * The constructor registers retranslate with Lang and scans the folders for language files, once.
 * Fill builds one exclusive checkable item per language and remembers the menu. Select switches
 * Lang and then re-checks that menu's items against the language actually in use.
 */
#include "app/LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QStandardPaths>

#include "platform/InstallLayout.h"

TLanguageMenu::TLanguageMenu(const QString& settingsFolder, std::function<void()> retranslate)
    : FListener(Lang::OnChanged(std::move(retranslate)))
{
    FLanguages = Lang::Scan(Folders(settingsFolder));
}

TLanguageMenu::~TLanguageMenu()
{
    Lang::RemoveOnChanged(FListener);
}

// Language files lie in the program's folder (beside the settings file),
// beside the executable, in its installation's share folder, and in the
// installed data folders.
QStringList TLanguageMenu::Folders(const QString& settingsFolder)
{
    QStringList folders{settingsFolder};
    const QString executable = QCoreApplication::applicationDirPath();
    // Skipped when the settings folder is the executable's, so that folder is not scanned twice.
    if (!folders.contains(executable))
        folders << executable;
    if (const QString installed = InstallLayout::LangFolder(executable); !installed.isEmpty())
        folders << installed;
    // Every existing zorvin/lang folder under the generic data locations, possibly none.
    folders << QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("zorvin/lang"),
                                         QStandardPaths::LocateDirectory);
    return folders;
}

void TLanguageMenu::Fill(QMenu* menu)
{
    FMenu = menu;
    menu->clear();
    // The group belongs to the menu and goes with it. A QActionGroup is exclusive by default, so
    // one item is checked at a time.
    auto* group = new QActionGroup(menu);
    for (const TLanguageInfo& language : FLanguages) {
        QAction* item = menu->addAction(language.Name);
        item->setData(language.Id);
        item->setCheckable(true);
        item->setChecked(language.Id == Lang::CurrentId());
        group->addAction(item);
        // With the menu as context, the connection ends when the menu is destroyed.
        QObject::connect(item, &QAction::triggered, menu, [this, id = language.Id] { Select(id); });
    }
}

void TLanguageMenu::Select(int id)
{
    Lang::Select(id, FLanguages);
    if (!FMenu)
        return;
    // Checked by the id in use after the switch, not the one asked for, since an unknown id leaves
    // a different language in use.
    for (QAction* item : FMenu->actions())
        item->setChecked(item->data().toInt() == Lang::CurrentId());
}
