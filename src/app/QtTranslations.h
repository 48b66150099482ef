#pragma once

#include <QString>

// Qt's own texts (standard buttons, file and folder dialogs, the context
// menus of text fields) follow the language in use, from the translations
// Debian ships for Qt. Installed once; later switches follow by themselves.
void FollowLanguageWithQtTexts();

// The locale name of a Windows language id ("ja" for 1041), empty when
// unknown.
QString LocaleOfLanguage(int id);
