/*
 * Holds the built-in Japanese texts of the options dialog and its pages and hands them to Lang as
 * defaults, together with the settings layer's own texts. Keys name either a widget's text in the
 * form form.control.Caption (or .Hint) or a message such as MSG_OPTION_PAGE_FAILED. The work is
 * done once per run, however often the function is called, so any page may call it before it looks
 * up its texts.
 */
#include "settings/OptionTexts.h"

#include "platform/Lang.h"
#include "settings/SettingsTexts.h"

// MSG_OPTION_PAGE_FAILED carries a %1 placeholder for the caller to fill. The tokens listed by
// lblCaptionHelp (<path>, <name>, <idx>, <count>, <zoom> and the rest) are those that
// TOption::DefaultCaptionFormat builds its caption from. MSG_NO_SEPARATOR_IN_KEY matches
// HoldsSeparator, whose separator is ",". The table is static constexpr, so it stays in place for
// the whole run, whatever Lang keeps of it.
void RegisterOptionTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        // The frame: tree titles, caption, buttons
        {"OPTION_MAIN", "メイン画面"},
        {"OPTION_FILE", "ファイル操作"},
        {"OPTION_GENERAL", "全般"},
        {"OPTION_PROGRAM", "外部プログラム"},
        {"OPTION_MOUSE", "マウス"},
        {"OPTION_KEY", "キーボード"},
        {"OPTION_SUSIE", "Susieプラグイン"},
        {"OPTION_ASSOCIATION", "関連付け"},
        {"CONFIRM", "確認"},
        {"ERROR", "エラー"},
        {"frmOptionDlg.Caption", "オプション"},
        {"frmOptionDlg.btnOK.Caption", "OK"},
        {"frmOptionDlg.btnCancel.Caption", "キャンセル"},
        {"MSG_OPTION_PAGE_LATER", "このページは今後のバージョンで使えるようになります。"},
        {"MSG_OPTION_PAGE_FAILED", "このページを開けませんでした。\n%1"},
        // Page captions (the header)
        {"frmMainView.Caption", "メインビュー"},
        {"frmOptionFile.Caption", "ファイル操作"},
        {"frmOptionGeneral.Caption", "全般"},
        {"frmOptionRunProgram.Caption", "外部プログラム登録"},
        {"frmOptionMouse.Caption", "マウスの機能割り当て"},
        {"frmOptionKey.Caption", "キーボードの機能割り当て"},
        {"frmOptionSusie.Caption", "Susieプラグイン"},
        {"frmOptionSusie.lblSPIDir.Caption", "Susieプラグインの場所: "},
        {"frmOptionSusie.grpPlugins.Caption", "使用可能なプラグイン"},
        {"frmOptionSusie.lblPlugins.Caption", "画像読み込みに使用したいプラグインにチェックを入れてください"},
        {"frmOptionSusie.lblRestart.Caption", "※要再起動"},
        {"frmOptionSusie.btnSPIVer.Caption", "バージョン情報"},
        {"frmOptionSusie.btnSPISetup.Caption", "詳細設定"},
        {"frmOptionSusie.SelectFolder", "フォルダの選択"},
        {"MSG_NO_PLUGIN_VERSION", "このプラグインにはバージョン情報がありません"},
        {"MSG_NO_PLUGIN_SETUP", "このプラグインには詳細設定がありません"},
        {"frmAssociate.Caption", "関連づけ"},
        // The main-view page
        {"frmMainView.tabPicture.Caption", "画像表示"},
        {"frmMainView.tabDetail.Caption", "詳細"},
        {"frmMainView.tabDetail2.Caption", "詳細2"},
        {"frmMainView.chkLoopList.Caption", "画像リストのループ"},
        {"frmMainView.chkEnlargePicture.Caption", "ウィンドウより小さい画像を拡大して表示"},
        {"frmMainView.chkNoCursorInFullScr.Caption", "全画面表示時にマウスカーソルを消す"},
        {"frmMainView.chkResetZoom.Caption", "新しい画像は常にウィンドウサイズで表示する"},
        {"frmMainView.chkAutoRotate.Caption", "EXIF情報に基づいてJPEG画像を自動回転する"},
        {"frmMainView.chkAutoRotate.Hint", "縦向きで撮影された画像を自動的に回転して表示します"},
        {"frmMainView.lblShrinkMode.Caption", "拡大縮小の方法: "},
        {"frmMainView.cbShrinkMode.Quality", "画質重視"},
        {"frmMainView.cbShrinkMode.Speed", "速度重視"},
        {"frmMainView.cbShrinkMode.TwoSteps", "二段階表示(速度->画質)"},
        {"frmMainView.grpBackColor.Caption", "背景色"},
        {"frmMainView.btnBlack.Caption", "黒にする"},
        {"frmMainView.btnWhite.Caption", "白にする"},
        {"frmMainView.btnChooseColor.Caption", "色の選択"},
        {"frmMainView.grpBuffer.Caption", "画像の先読み"},
        {"frmMainView.lblBuffer1.Caption", "リストの前後に"},
        {"frmMainView.lblBuffer2.Caption", "枚分を先読みする"},
        {"frmMainView.lblBufferNote.Caption", "次の起動時から有効になります"},
        {"frmMainView.grpCaption.Caption", "タイトルバーの表示"},
        {"frmMainView.lblCaptionHelp.Caption", "使える特殊文字\n<path> パス\n<name> ファイル名\n<zoom> 表示倍率\n<height> 縦サイズ\n<width> 横サイズ\n<idx> 何枚目か\n<count> 画像数\n<size> ファイルサイズ"},
        {"frmMainView.btnDefaultCaption.Caption", "デフォルト"},
        {"frmMainView.chkShowLoading.Caption", "画像を読み込んでいる間、画面右下に「読み込み中」表示をする"},
        {"frmMainView.lblDragSpeed.Caption", "マウスドラッグのスピード"},
        {"frmMainView.cmbDragSpeed.Hint", "例) 2xの場合、マウスを1ピクセル動かすと画像は2ピクセルドラッグされます"},
        {"frmMainView.grpDragPixel.Caption", "キー・マウス割当てでのドラッグ移動量"},
        {"frmMainView.lblDragPixel.Caption", "通常のドラッグ移動量"},
        {"frmMainView.lblDragPixel2.Caption", "大きく移動時のドラッグ移動量"},
        {"frmMainView.lblPx.Caption", "px"},
        {"frmMainView.lblDragNote.Caption", "※この設定は通常のマウスドラッグの移動量には関係しません"},
        // The file-operation page
        {"frmOptionFile.chkConfirmMove.Caption", "移動/コピーのとき確認する"},
        {"frmOptionFile.chkConfirmDelete.Caption", "削除のとき確認する"},
        // The general page
        {"frmOptionGeneral.grpStartFolder.Caption", "起動時に開くフォルダ"},
        {"frmOptionGeneral.rbOpenLastFolder.Caption", "前回終了時に開いていたフォルダ"},
        {"frmOptionGeneral.rbOpenSelectedFolder.Caption", "指定したフォルダ"},
        {"frmOptionGeneral.btnBrowse.Caption", "..."},
        {"frmOptionGeneral.FolderTitle", "フォルダの選択"},
        {"frmOptionGeneral.grpStartUp.Caption", "起動時"},
        {"frmOptionGeneral.chkOpenLastFile.Caption", "起動時に前回終了時に開いていたファイルを開く"},
        {"frmOptionGeneral.lblOpenLastFileNote.Caption", "(※起動時にパラメータが渡された場合は無視されます)"},
        {"frmOptionGeneral.chkMultiProcess.Caption", "複数起動を許可する"},
        {"frmOptionGeneral.chkSpecifyWindowSize.Caption", "指定したウィンドウサイズで起動する"},
        {"frmOptionGeneral.lblWidth.Caption", "幅:"},
        {"frmOptionGeneral.lblBy.Caption", "x"},
        {"frmOptionGeneral.lblHeight.Caption", "高さ:"},
        // The mouse and key pages
        {"frmOptionMouse.colFunction", "機能"},
        {"frmOptionMouse.colAssignment", "割り当て"},
        {"frmOptionMouse.lblCurrent.Caption", "現在の割当て一覧"},
        {"frmOptionMouse.lblChoose.Caption", "割り当てたいマウスボタンを選んでください"},
        {"frmOptionMouse.btnAssignMouse.Caption", "割り当て"},
        {"frmOptionMouse.btnDeleteMouse.Caption", "削除"},
        {"frmOptionMouse.btnDeleteMouse.Hint", "現在割り当てられているキーを削除します"},
        {"MSG_CHOOSE_MOUSE_TO_DELETE", "削除したい割り当てを「現在の割り当て一覧」から選んでください"},
        {"frmOptionKey.lblCurrent.Caption", "現在の割り当て"},
        {"frmOptionKey.lblChoose.Caption", "割り当てたいキーを選ぶか、入力してください"},
        {"frmOptionKey.lblState.Caption", "現在:"},
        {"frmOptionKey.btnAssignKey.Caption", "割り当て"},
        {"frmOptionKey.btnDeleteHotKey.Caption", "削除"},
        {"MSG_CHOOSE_KEY_TO_DELETE", "削除したいキー割り当てを「現在の割り当て一覧」から選んでください"},
        {"MSG_NO_SEPARATOR_IN_KEY", "「,」を含むキーは割り当てられません"},
    };
    // clang-format on
    static const bool done = [] {
        // The lambda initialises a function-local static, so it runs only on the first call, and
        // C++ runs it once even when first calls race. The settings texts come first, so the
        // function names, gesture names and interval words are present whenever the option texts
        // are. RegisterSettingsTexts guards itself, so a separate call to it elsewhere adds
        // nothing twice.
        RegisterSettingsTexts();
        // Added inside the same once-only initialiser as the settings texts, so both sets go in on
        // the first call and neither goes in again.
        Lang::AddDefaults(Texts);
        return true;
    }();
    (void)done;
}
