/*
 * Hands the rename dialog's captions and refusal messages to Lang as default texts; %1 in a
 * message is the name, which the caller fills in.
 */
#include "shellops/RenameTexts.h"

#include "platform/Lang.h"

// The static initialiser runs once per process, so repeated calls add nothing more.
void RegisterRenameTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"frmRename.Caption", "ファイル名の変更"},
        {"frmRename.Label1.Caption", "新しい名前:"},
        {"frmRename.btnOK.Caption", "OK"},
        {"frmRename.btnCancel.Caption", "キャンセル"},
        {"MSG_RENAME_EMPTY", "名前を入力してください。"},
        {"MSG_RENAME_SLASH", "ファイル名に / は使えません。"},
        {"MSG_RENAME_DOTS", "%1 はファイル名に使えません。"},
        {"MSG_RENAME_EXISTS", "%1 という名前のファイルまたはフォルダが既にあります。"},
        {"MSG_RENAME_FAILED", "%1 の名前を変更できませんでした。"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}
