/*
 * Registers the built-in Japanese texts of the external programs' registration dialog and of the
 * program list page with Lang, once per run.
 */
#include "settings/ProgramTexts.h"

#include "platform/Lang.h"

// The comma expression in the static initialiser runs AddDefaults on the first call only. "%File%"
// in lblParam is the parameter that CheckRegistration fills in, and MSG_NO_EXE, MSG_ANGLE_IN_PATH
// and MSG_ANGLE_IN_PARAM match its three refusals. frmRegProgram.Caption holds a %1 placeholder.
void RegisterProgramTexts()
{
    // clang-format off
    static constexpr TLangText Texts[] = {
        {"frmRegProgram.Caption", "外部プログラム%1"},
        {"frmRegProgram.grpInfo.Caption", "登録プログラムの情報"},
        {"frmRegProgram.lblName.Caption", "名称(任意)"},
        {"frmRegProgram.lblExe.Caption", "EXEファイル(フルパス)"},
        {"frmRegProgram.lblParam.Caption", "起動パラメータ( %File% = 画像ファイルフルパス )"},
        {"frmRegProgram.chkExitAfterExecute.Caption", "実行後にZorvinを終了する"},
        {"frmRegProgram.btnOk.Caption", "登録"},
        {"frmRegProgram.btnCancel.Caption", "キャンセル"},
        {"frmOptionRunProgram.colNo", "No."},
        {"frmOptionRunProgram.colName", "名称"},
        {"frmOptionRunProgram.colPath", "プログラムパス"},
        {"frmOptionRunProgram.colParam", "パラメータ"},
        {"frmOptionRunProgram.colExit", "終了"},
        {"frmOptionRunProgram.edEdit.Caption", "変更"},
        {"frmOptionRunProgram.edDel.Caption", "削除"},
        {"MSG_DELETE_PROGRAM", "%1 の登録を削除しますか"},
        {"MSG_DELETE_PROGRAM_CAPTION", "削除の確認"},
        {"MSG_NO_EXE", "EXEファイルが指定されていません"},
        {"MSG_ANGLE_IN_PATH", "プログラムのパスに \"<\" または \">\" を含めることはできません"},
        {"MSG_ANGLE_IN_PARAM", "起動パラメータに \"<\" または \">\" を含めることはできません"},
        {"MSG_PROGRAM_FILTER", "実行ファイル"},
        {"MSG_DESKTOP_ENTRY_FILTER", "デスクトップエントリ"},
    };
    // clang-format on
    static const bool done = (Lang::AddDefaults(Texts), true);
    (void)done;
}
