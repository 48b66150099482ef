/*
 * Collects every built-in text into the localisation's defaults in one pass. Each module's own
 * register function runs first, then this file's table of window, dialog and message texts, then
 * one key per caption, hint and category of the main window's action table. The keys pair a form
 * or message name with its Japanese text, and a run-once guard makes later calls do nothing.
 */
#include "app/UiTexts.h"

#include "app/MainActions.h"
#include "platform/Lang.h"
#include "settings/OptionTexts.h"
#include "settings/ProgramTexts.h"
#include "settings/SettingsTexts.h"
#include "shellops/ShellTexts.h"
#include "shellops/AssocTexts.h"
#include "display/LoadFailureText.h"
#include "display/OverviewTexts.h"
#include "shellops/RenameTexts.h"
#include "display/InfoOverlayText.h"

namespace {

// clang-format off
constexpr TLangText Texts[] = {
    // The main window's chrome
    {"frmMain.mnuFile.Caption", "ファイル(&F)"},
    {"frmMain.mnuOperate.Caption", "操作(&D)"},
    {"frmMain.mnuPrograms.Caption", "外部プログラムで開く"},
    {"frmMain.mnuView.Caption", "表示(V)"},
    {"frmMain.mnuSort.Caption", "リストの並び順"},
    {"frmMain.mnuSettings.Caption", "設定(&S)"},
    {"frmMain.mnuLanguage.Caption", "言語"},
    {"frmMain.mnuHelp.Caption", "ヘルプ(&H)"},
    {"frmMain.tbMenuBar.Caption", "メニュー"},
    {"frmMain.tbToolBar.Caption", "ツールバー"},
    {"frmMain.tbPositionBar.Caption", "ポジション・履歴バー"},
    {"MN_SHOWMENU", "メニューの表示(&E)"},
    {"MN_SHOWTOOLBAR", "ツールバーの表示(&T)"},
    {"MN_SHOWPOSITIONBAR", "ポジション・履歴バーの表示(&P)"},
    // Messages
    {"MSG_OPENING", "%1 を開いています"},
    {"MSG_LOADING", "%1 を読み込んでいます..."},
    {"MSG_NOT_SUPPORTED", "%1 はサポートされていない形式です"},
    {"MSG_READ_ERROR", "読み込みエラー"},
    {"MSG_CANNOT_WRITE", "%1 に書き込めません"},
    {"MSG_NO_PROGRAM", "外部プログラムをオプションで指定してください"},
    {"MSG_CANNOT_START", "%1 を起動できません。\n%2"},
    {"MSG_WALLPAPER_FAILED", "壁紙を設定できません。デスクトップの設定ツールが失敗しました。"},
    {"MSG_WALLPAPER_UNSUPPORTED", "このデスクトップの壁紙はここからは設定できません。"},
    {"MSG_OPEN_FOLDER_FAILED", "%1 を開けません。\n%2"},
    {"MSG_NO_XDG_OPEN", "xdg-open が見つかりません (xdg-utils パッケージに含まれています)。"},
    {"MSG_NO_FOLDER_HANDLER", "フォルダを開くプログラム (ファイルマネージャー) がありません。"},
    {"MSG_XDG_OPEN_FAILED", "xdg-open がエラーで終了しました (終了コード %1)。"},
    {"OPEN_FILTER_READABLE", "開けるすべての画像"},
    {"OPEN_FILTER_ALL", "すべてのファイル"},
    {"WARNING", "警告"},
    {"ERROR", "エラー"},
    // The toolbar customizer
    {"frmCustomizeToolBar.Caption", "ツールバーのカスタマイズ"},
    {"frmCustomizeToolBar.lblAvailable.Caption", "使用できるコマンド"},
    {"frmCustomizeToolBar.lblItems.Caption", "ツールバーのボタン"},
    {"frmCustomizeToolBar.btnAdd.Caption", "追加 →"},
    {"frmCustomizeToolBar.btnRemove.Caption", "← 削除"},
    {"frmCustomizeToolBar.btnUp.Caption", "上へ"},
    {"frmCustomizeToolBar.btnDown.Caption", "下へ"},
    {"frmCustomizeToolBar.btnReset.Caption", "初期状態に戻す"},
    {"frmCustomizeToolBar.chkMenuBar.Caption", "メニューを表示する"},
    {"frmCustomizeToolBar.chkToolBar.Caption", "ツールバーを表示する"},
    {"frmCustomizeToolBar.chkPositionBar.Caption", "ポジション・履歴バーを表示する"},
    {"frmCustomizeToolBar.Separator", "---- 区切り ----"},
    // The slideshow dialog
    {"frmSlideShow.Caption", "スライドショーの設定"},
    {"frmSlideShow.chkFullScr.Caption", "フルスクリーン"},
    {"frmSlideShow.chkEnlarge.Caption", "画面より小さい画像を拡大する"},
    {"frmSlideShow.chkRepeat.Caption", "繰り返す"},
    {"frmSlideShow.chkRandom.Caption", "ランダム"},
    {"frmSlideShow.grpOrder.Caption", "表示・順番"},
    {"frmSlideShow.grpInterval.Caption", "表示間隔"},
    {"frmSlideShow.lblUnit.Caption", "ミリ秒"},
    {"frmSlideShow.btnStart.Caption", "開始"},
    {"frmSlideShow.btnCancel.Caption", "キャンセル"},
    // The wallpaper dialog
    {"frmSetWP.Caption", "壁紙の表示方法"},
    {"frmSetWP.Label1.Caption", "壁紙の表示方法を選んでください"},
    {"frmSetWP.cmbWPStyle.Centre", "中央に表示"},
    {"frmSetWP.cmbWPStyle.Tile", "並べて表示"},
    {"frmSetWP.cmbWPStyle.Fit", "画面に収まるよう表示"},
    {"frmSetWP.Button1.Caption", "OK"},
    {"frmSetWP.Button2.Caption", "キャンセル"},
};
// clang-format on

} // namespace

void RegisterAllTexts()
{
    // A function-local static is initialised only once by the language, even when first calls come
    // from several threads at once, so the registration below runs a single time and each later
    // call only reads the flag.
    static const bool done = [] {
        RegisterSettingsTexts();
        RegisterOptionTexts();
        RegisterShellTexts();
        RegisterAssociateTexts();
        RegisterOverviewTexts();
        RegisterViewTexts();
        RegisterProgramTexts();
        RegisterRenameTexts();
        RegisterInfoOverlayTexts();
        // The table's keys take the form "frmMain.mnuFile.Caption" or are a bare message name such
        // as "MSG_OPENING", whose %1 and %2 the callers fill in with arg().
        Lang::AddDefaults(Texts);
        for (const TActionDef& def : TMainActions::Table()) {
            // Action names are read as Latin-1 and captions as UTF-8, so an action named actZoomIn
            // yields the key frmMain.actZoomIn.Caption and, when given, .Hint and .Category.
            const QString base = QStringLiteral("frmMain.") + QLatin1String(def.Name);
            Lang::AddDefault(base + QStringLiteral(".Caption"), QString::fromUtf8(def.Caption));
            // Hint and Category are tested through their first character, so both must point at a
            // string; an empty one registers no key, while every action always gets its caption.
            if (*def.Hint)
                Lang::AddDefault(base + QStringLiteral(".Hint"), QString::fromUtf8(def.Hint));
            if (*def.Category)
                Lang::AddDefault(base + QStringLiteral(".Category"), QString::fromUtf8(def.Category));
        }
        // The value serves only to initialise the guard.
        return true;
    }();
    (void)done;
}
