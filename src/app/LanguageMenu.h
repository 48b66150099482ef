#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "platform/Lang.h"

class QMenu;

// The languages: the built-in Japanese and the language files found beside
// the settings file, beside the executable and in the installed data
// folders; the "言語" submenu that switches between them.
class TLanguageMenu {
public:
    // Listens to switches of language from now on (retranslate runs after
    // each), before the first selection.
    TLanguageMenu(const QString& settingsFolder, std::function<void()> retranslate);
    ~TLanguageMenu();
    TLanguageMenu(const TLanguageMenu&) = delete;
    TLanguageMenu& operator=(const TLanguageMenu&) = delete;

    // One radio item per language in menu, checked for the one in use.
    void Fill(QMenu* menu);
    // Switches every window to the language and checks its menu item; an id
    // not found leaves the built-in language.
    void Select(int id);

    static QStringList Folders(const QString& settingsFolder);

private:
    QList<TLanguageInfo> FLanguages;
    QMenu* FMenu = nullptr;
    int FListener = 0;
};
