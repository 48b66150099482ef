/*
 * Registers the overview window's built-in captions, keyed by form and action name, with the
 * localisation defaults. The table is static and constexpr, so it is built at compile time, and
 * Lang::AddDefaults receives it only on the first call.
 */
#include "display/OverviewTexts.h"

#include "platform/Lang.h"

// The registration runs inside a static's initializer, which the language runs once, on the first
// call, even when threads call at the same time; the bool itself is never read.
void RegisterOverviewTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"frmOverview.Caption", "オーバービュー"},
        {"frmOverview.actSize3.Caption", "大"},
        {"frmOverview.actSize2.Caption", "中"},
        {"frmOverview.actSize1.Caption", "小"},
        {"frmOverview.actCustomSize.Caption", "カスタム設定"},
        {"frmOverview.mnuBaseSpot.Caption", "位置基準"},
        {"frmOverview.actLeftTop.Caption", "左上"},
        {"frmOverview.actLeftBottom.Caption", "左下"},
        {"frmOverview.actRightTop.Caption", "右上"},
        {"frmOverview.actRightBottom.Caption", "右下"},
        {"frmOverview.actLockPos.Caption", "マウスでの移動を禁止"},
        {"frmOverview.actShrinkFast.Caption", "速い縮小"},
        {"frmOverview.actShrinkQuality.Caption", "綺麗に縮小"},
        {"frmOverview.actAutoFollow.Caption", "元画像を自動スクロール"},
        {"frmOverview.mnuOpacity.Caption", "不透明度(Win2k以降)"},
        {"frmOverview.actUseAlphaBlending.Caption", "非アクティブの時に半透明化"},
        {"frmOVOptionDlg.Caption", "サイズ・位置設定"},
        {"frmOVOptionDlg.grpSize.Caption", "サイズ"},
        {"frmOVOptionDlg.btnOk.Caption", "OK"},
        {"frmOVOptionDlg.btnCancel.Caption", "キャンセル"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}
