#include <gtest/gtest.h>

#include "display/PageTexts.h"
#include "platform/Lang.h"

namespace {

// The indicator and the position bar's hint count pages from 1, in both
// languages (English from the language file we ship); a picture that is no
// document has neither.
TEST(PageTexts, PageOfPagesInJapaneseAndEnglish)
{
    RegisterPageTexts();
    const struct {
        TPagePosition Pages;
        const char* Indicator;
        const char* Japanese;
        const char* English;
    } cases[] = {
        {{1, 3}, "2/3", "ページ 2/3", "page 2/3"},
        {{0, 12}, "1/12", "ページ 1/12", "page 1/12"},
        {{0, 1}, "", "", ""},
        {{0, 0}, "", "", ""},
    };
    const QList<TLanguageInfo> languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
    int english = 0;
    for (const TLanguageInfo& info : languages)
        english = info.Name == QLatin1String("English") ? info.Id : english;
    ASSERT_NE(english, 0);
    for (const int language : {Lang::BuiltInId, english}) {
        ASSERT_TRUE(Lang::Select(language, languages));
        for (const auto& c : cases) {
            EXPECT_EQ(PageIndicatorText(c.Pages), QString::fromUtf8(c.Indicator));
            EXPECT_EQ(PageHintText(c.Pages), QString::fromUtf8(language == english ? c.English : c.Japanese));
        }
    }
    Lang::Select(Lang::BuiltInId, languages);
}

} // namespace
