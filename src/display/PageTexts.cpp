/*
 * Formats a document's page position through the localisation, registering the built-in texts on
 * first use so callers need no setup.
 */
#include "display/PageTexts.h"

#include "platform/Lang.h"

void RegisterPageTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"MSG_PAGE_INDICATOR", "%1/%2"},
        {"MSG_PAGE_HINT", "ページ %1/%2"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}

static QString PageText(const char* key, TPagePosition pages)
{
    if (!pages.IsDocument())
        return QString();
    RegisterPageTexts();
    // Page counts from 0 and is shown plus one: Page 1 of Count 3 gives "2/3".
    return Lang::Text(QString::fromLatin1(key)).arg(pages.Page + 1).arg(pages.Count);
}

QString PageIndicatorText(TPagePosition pages)
{
    return PageText("MSG_PAGE_INDICATOR", pages);
}

QString PageHintText(TPagePosition pages)
{
    return PageText("MSG_PAGE_HINT", pages);
}
