/*
 * Maps language ids to locale names and keeps Qt's base translation matched to the language in
 * use. At most one translator is installed at a time, and each language change swaps it.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <utility>

#include "platform/Lang.h"

QString LocaleOfLanguage(int id)
{
    // A linear search; an id not listed gives an empty locale, which leaves Qt's texts in English.
    static constexpr std::pair<int, const char*> Locales[] = {
        {1041, "ja"},    {1033, "en"},    {2057, "en"},    {1031, "de"},    {1036, "fr"},
        {1040, "it"},    {1034, "es"},    {3082, "es"},    {1049, "ru"},    {1045, "pl"},
        {1046, "pt_BR"}, {2070, "pt_PT"}, {1043, "nl"},    {1042, "ko"},    {2052, "zh_CN"},
        {1028, "zh_TW"}, {1029, "cs"},    {1038, "hu"},    {1053, "sv"},    {1030, "da"},
        {1035, "fi"},    {1044, "nb"},    {1058, "uk"},    {1055, "tr"},    {1037, "he"},
        {1025, "ar"},    {1032, "el"},    {1050, "hr"},    {1051, "sk"},    {1060, "sl"},
    };
    for (const auto& [lcid, locale] : Locales) {
        if (lcid == id)
            return QString::fromLatin1(locale);
    }
    return QString();
}

namespace {

void Apply()
{
    // Removed and deleted before a new one loads, so translations never stack across switches.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const QString locale = LocaleOfLanguage(Lang::CurrentId());
    if (locale.isEmpty() || locale == QLatin1String("en"))
        return;  // Qt's own texts are English
    auto* next = new QTranslator(QCoreApplication::instance());
    if (next->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(next);
        translator = next;
    } else {
        // On a failed load no translator stays installed.
        delete next;
    }
}

} // namespace

void FollowLanguageWithQtTexts()
{
    // Registers Apply once, however often this is called; each call still applies the current
    // language.
    static const bool installed = [] {
        Lang::OnChanged(Apply);
        return true;
    }();
    (void)installed;
    Apply();
}
