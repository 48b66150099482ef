/*
 * Registers with Lang, once per process, the default texts of the file operations: confirmation
 * and progress messages, failure messages, the folder choosers, the name-conflict dialog and the
 * property window's labels and values.
 */
#include "shellops/ShellTexts.h"

#include "platform/Lang.h"

// Keys starting with frm name a dialog and its control; the others are message identifiers looked
// up through Tr. Callers fill %1 and %2 with arg, for instance the source and destination of a
// copy confirmation. Only orientations 1, 3, 6 and 8 have a text of their own here. The
// function-local static runs AddDefaults on the first call only, so later calls return at once.
void RegisterShellTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"CONFIRM", "確認"},
        {"MSG_CONFIRM_DELETE", "%1 を削除しても良いですか？"},
        {"MSG_CONFIRM_COPY", "%1 を\n\n%2 にコピーしても良いですか？"},
        {"MSG_CONFIRM_MOVE", "%1 を\n\n%2 に移動しても良いですか？"},
        {"MSG_DELETING", "%1 を削除しています..."},
        {"MSG_MOVING", "%1 を移動しています..."},
        {"MSG_TRASH_FAILED", "%1 をごみ箱へ移動できませんでした。"},
        {"MSG_COPY_FAILED", "%1 をコピーできませんでした。"},
        {"MSG_MOVE_FAILED", "%1 を移動できませんでした。"},
        {"MSG_UNDO_FAILED", "元に戻せませんでした。"},
        {"MSG_CHOOSE_COPY_FOLDER", "コピー先フォルダを選んでください"},
        {"MSG_CHOOSE_MOVE_FOLDER", "移動先のフォルダを選んでください"},
        {"frmMove.Caption", "処理の選択"},
        {"frmMove.Label1.Caption", "移動/コピー先に同じ名前のファイルが存在します"},
        {"frmMove.rgMoveMethod.Replace", "移動/コピー先のファイルを置き換える"},
        {"frmMove.rgMoveMethod.Rename", "自動的に新しい名前を付けて移動/コピー"},
        {"frmMove.rgMoveMethod.Cancel", "移動/コピーをやめる"},
        {"frmMove.Button1.Caption", "実行"},
        {"frmProperties.Caption", "%1 のプロパティ"},
        {"PROP_NAME", "名前"},
        {"PROP_FOLDER", "フォルダ"},
        {"PROP_SIZE", "サイズ"},
        {"PROP_BYTES", "%1 バイト"},
        {"PROP_MODIFIED", "更新日時"},
        {"PROP_PIXELS", "画像サイズ"},
        {"PROP_FORMAT", "形式"},
        {"PROP_CAMERA", "カメラ"},
        {"PROP_LENS", "レンズ"},
        {"PROP_EXPOSURE", "露出時間"},
        {"PROP_APERTURE", "絞り値"},
        {"PROP_ISO", "ISO感度"},
        {"PROP_FOCAL", "焦点距離"},
        {"PROP_TAKEN", "撮影日時"},
        {"PROP_ORIENTATION", "向き"},
        {"PROP_PICTURE_PROFILE", "カラープロファイル"},
        {"PROP_MONITOR_PROFILE", "モニターのプロファイル"},
        {"PROP_PROFILE_NONE", "sRGB (埋め込みなし)"},
        {"PROP_PROFILE_UNUSABLE", "%1 (使えないため sRGB として表示)"},
        {"PROP_PROFILE_NAMELESS", "(名前のないプロファイル)"},
        {"PROP_COLOR_UNMANAGED", "カラーマネジメントなし (保存された値のまま表示)"},
        {"PROP_SECONDS", "%1 秒"},
        {"PROP_ORIENTATION_1", "1 (標準)"},
        {"PROP_ORIENTATION_3", "3 (180度回転)"},
        {"PROP_ORIENTATION_6", "6 (右に90度回転)"},
        {"PROP_ORIENTATION_8", "8 (左に90度回転)"},
        {"PROP_APPLIED_ORIENTATION", "表示の向き"},
        {"PROP_TURN_MIRROR", "左右反転"},
        {"PROP_TURN_FLIP", "上下反転"},
        {"PROP_TURN_BY_CODEC", "%1 (デコーダーが適用)"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}
