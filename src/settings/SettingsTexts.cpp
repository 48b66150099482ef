/*
 * Registers once per run the default texts of every function in ZvFuncTable and every gesture in
 * GestureTable, plus the four interval words that SlideShowScale puts together.
 */
#include "settings/SettingsTexts.h"

#include "platform/Lang.h"
#include "settings/Bindings.h"
#include "settings/TZvFunc.h"

void RegisterSettingsTexts()
{
    static const bool done = [] {
        // Function texts are keyed "ZVF_" plus the function's name, gestures by their bare name.
        // Both captions are read as UTF-8.
        for (const TZvFuncInfo& f : ZvFuncTable)
            Lang::AddDefault(QStringLiteral("ZVF_") + QLatin1String(f.Name), QString::fromUtf8(f.Caption));
        for (const TGestureInfo& g : GestureTable)
            Lang::AddDefault(QLatin1String(g.Name), QString::fromUtf8(g.Caption));
        static constexpr TLangText Interval[] = {
            {"CURRENT_SETTING", "現在の設定"}, {"SECOND", "秒"}, {"MINUTE", "分"}, {"HOUR", "時間"}};
        Lang::AddDefaults(Interval);
        return true;
    }();
    (void)done;
}
