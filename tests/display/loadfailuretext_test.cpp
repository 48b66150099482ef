/*
 * Checks that LoadFailureText turns each decode status into the expected sentence, built-in
 * Japanese first and then English. The file name always appears in the sentence. For TooLarge,
 * whichever of the pixel size and the byte count is known appears as well, and Ok gives an empty
 * text.
 */
#include <gtest/gtest.h>

#include "display/LoadFailureText.h"
#include "platform/Lang.h"

namespace {

// Every reason in both languages: the name and, for too large, the size
// reach the text; English comes from the language file we ship.
TEST(LoadFailureText, EveryReasonInJapaneseAndEnglish)
{
    RegisterViewTexts();
    const struct {
        TDecodeStatus Status;
        QSize ImageSize;
        int64_t FileSize;
        const char* Japanese;
        const char* English;
    } cases[] = {
        {TDecodeStatus::NotThisFormat, {}, -1, "a.jpg は名前の示す形式の画像ではありません",
         "a.jpg is not a picture of the kind its name says."},
        {TDecodeStatus::Corrupt, {}, -1, "a.jpg は壊れているため表示できません", "a.jpg is damaged and cannot be shown."},
        {TDecodeStatus::Truncated, {}, -1, "a.jpg は途中で切れています", "a.jpg ends before its picture is complete."},
        {TDecodeStatus::TooLarge, QSize(70000, 500), -1, "a.jpg は大きすぎて表示できません (70000 × 500 ピクセル)",
         "a.jpg is too large to show (70000 × 500 pixels)."},
        {TDecodeStatus::TooLarge, {}, 3000000000, "a.jpg は大きすぎて表示できません (3000000000 バイト)",
         "a.jpg is too large to show (3000000000 bytes)."},
        {TDecodeStatus::CannotRead, {}, -1, "a.jpg を読み込めません", "Cannot read a.jpg."},
        {TDecodeStatus::Ok, {}, -1, "", ""},
    };
    // The English language's id is found by name among the scanned files; 0 means none was found.
    const QList<TLanguageInfo> languages = Lang::Scan({QStringLiteral(ZORVIN_LANG_DIR)});
    int english = 0;
    for (const TLanguageInfo& info : languages)
        english = info.Name == QLatin1String("English") ? info.Id : english;
    ASSERT_NE(english, 0);
    for (const int language : {Lang::BuiltInId, english}) {
        ASSERT_TRUE(Lang::Select(language, languages));
        for (const auto& c : cases) {
            // An empty QSize and a file size of −1 mark values that are not known. Each TooLarge
            // case supplies only one of the two.
            const QString text = LoadFailureText({QStringLiteral("a.jpg"), c.Status, c.ImageSize, c.FileSize});
            EXPECT_EQ(text, QString::fromUtf8(language == english ? c.English : c.Japanese)) << int(c.Status);
        }
    }
    // Restores the built-in texts for later tests in the same process.
    Lang::Select(Lang::BuiltInId, languages);
}

} // namespace
