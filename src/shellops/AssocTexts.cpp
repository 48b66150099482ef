/*
 * Supplies the built-in default texts of the file-association page and its messages: a static
 * table of key and text pairs handed to Lang::AddDefaults on each call. Keys holding %1 or %2 are
 * filled in by their users with arg.
 */
#include "shellops/AssocTexts.h"

#include "platform/Lang.h"

// The table is static constexpr, so it is built once and each call passes the same array to
// Lang::AddDefaults.
void RegisterAssociateTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"ALREADY_REGISTERED_EXT", "すでに登録されている拡張子です"},
        {"CANTACCESSREGISTRY", "レジストリにアクセスできませんでした（ユーザー権限を確認してください)"},
        {"CONFIRM", "確認"},
        {"CONFIRM_RESTORE_EXTENSIONS", "拡張子設定をデフォルトに戻しますか？"},
        {"ERROR", "エラー"},
        {"INVALID_EXT", "拡張子として使えない文字列です（* ? / \\ と空白は使えません）"},
        {"UNREADABLE_TYPE_EXT", "拡張子 %1 のファイルの種類 (%2) はZorvinで表示できないため関連付けできません"},
        {"frmAssociate.Caption", "関連づけ"},
        {"frmAssociate.Label1.Caption", "Zorvinに関連付けたい拡張子にチェックを入れてください。"},
        {"frmAssociate.TntGroupBox1.Caption", "新規追加"},
        {"frmAssociate.TntLabel1.Caption", "追加する拡張子(ピリオドは除く)"},
        {"frmAssociate.btnAdd.Caption", "追加"},
        {"frmAssociate.btnDel.Caption", "削除"},
        {"frmAssociate.btnDel.Hint", "拡張子設定を削除しま"},
        {"frmAssociate.btnSelectAll.Caption", "全て選択"},
        {"frmAssociate.btnSelectNone.Caption", "全て解除"},
        {"frmAssociate.btnRestore.Caption", "拡張子一覧をデフォルトに戻す"},
        {"frmAssociate.NoMimeType", "（種類が不明なため関連付けできません）"},
        {"frmAssociate.UnreadableType", "（%1 は表示できない種類のため関連付けできません）"},
    };
    // clang-format on
    Lang::AddDefaults(Texts);
}
