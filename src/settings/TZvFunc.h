#pragma once

#include <QString>
#include <array>

// One bindable function of the main window: its name (also its key in the
// MouseSettings and KeySettings sections), its key-binding text (a comma list
// of key texts) and its mouse-binding text (a comma list of gesture names).
struct TZvFunc {
    QString Name;
    QString Key;
    QString Mouse;
};

// The fixed table of the bindable functions; a function's number is its
// position here. The caption is the built-in text of the localisable constant
// "ZVF_" + Name.
//
// The first forty are always written to Zorvin.ini, bound or not. The ones
// after them are written only while the user binds them, so that a file
// another version of the program reads keeps its layout; their default key
// is a fallback that stands behind every binding, like the conventional keys
// (ConventionalKeys.h), and is never stored.
struct TZvFuncInfo {
    const char* Name;
    const char* DefaultKey;
    const char* DefaultMouse;
    const char* Caption; // UTF-8
    const char* FallbackKey = ""; // key text; only functions after the stored ones
};

inline constexpr int StoredFuncCount = 40;
inline constexpr int ZvFuncCount = 45;

inline constexpr std::array<TZvFuncInfo, ZvFuncCount> ZvFuncTable { {
    { "NextImage", "Down", "MS_WHEELDOWN", "次の画像" },
    { "PrevImage", "Up", "MS_WHEELUP", "前の画像" },
    { "Delete", "Del", "", "削除" },
    { "Close", "", "", "終了" },
    { "FullScreen", "Enter", "MS_WHEELCLICK", "全画面表示" },
    { "StayOnTop", "", "", "常に最前面に表示" },
    { "Execute1", "", "", "外部プログラム1の実行" },
    { "Execute2", "", "", "外部プログラム2の実行" },
    { "Execute3", "", "", "外部プログラム3の実行" },
    { "Execute4", "", "", "外部プログラム4の実行" },
    { "Execute5", "", "", "外部プログラム5の実行" },
    { "Execute6", "", "", "外部プログラム6の実行" },
    { "Execute7", "", "", "外部プログラム7の実行" },
    { "Execute8", "", "", "外部プログラム8の実行" },
    { "Execute9", "", "", "外部プログラム9の実行" },
    { "Execute10", "", "", "外部プログラム10の実行" },
    { "ZoomIn", "", "", "拡大" },
    { "ZoomOut", "", "", "縮小" },
    { "SetWallPaper", "", "", "壁紙にする" },
    { "ShowProperty", "", "", "ファイルのプロパティを表示" },
    { "ShowActSize", "", "", "実際のサイズで表示" },
    { "ShowWinSize", "", "", "ウィンドウに納めて表示" },
    { "SWShowMode", "", "", "等倍/全体表示切り替え" },
    { "RotateRight", "", "", "右に90度回転" },
    { "RotateLeft", "", "", "左に90度回転" },
    { "PauseSlideShow", "", "", "スライドショー停止/再開" },
    { "OverView", "", "", "オーバービュー表示" },
    { "MoveFile", "", "", "指定したフォルダに移動" },
    { "CopyFile", "", "", "指定したフォルダにコピー" },
    { "DragLeft", "", "", "左にドラッグ" },
    { "DragRight", "", "", "右にドラッグ" },
    { "DragTop", "", "", "上にドラッグ" },
    { "DragBottom", "", "", "下にドラッグ" },
    { "DragLeft2", "", "", "左に大きくドラッグ" },
    { "DragRight2", "", "", "右に大きくドラッグ" },
    { "DragTop2", "", "", "上に大きくドラッグ" },
    { "DragBottom2", "", "", "下に大きくドラッグ" },
    { "ShowOption", "", "", "オプション設定" },
    { "ToggleMenu", "", "", "メニューバーの表示" },
    { "Refresh", "F5", "", "最新の状態に更新" },
    { "NextPage", "", "", "次のページ", "Ctrl+PgDn" },
    { "PrevPage", "", "", "前のページ", "Ctrl+PgUp" },
    { "Rename", "", "", "ファイル名の変更", "F2" },
    { "CopyPicture", "", "", "画像をコピー", "Ctrl+C" },
    { "InfoOverlay", "", "", "画像情報の表示", "I" },
} };

// Only the functions written whether bound or not have defaults; the others
// have fallback keys instead.
static_assert([] {
    for (int i = 0; i < ZvFuncCount; ++i) {
        const TZvFuncInfo& f = ZvFuncTable[size_t(i)];
        const bool stored = i < StoredFuncCount;
        if (!stored && (*f.DefaultKey || *f.DefaultMouse))
            return false;
        if (stored && *f.FallbackKey)
            return false;
    }
    return true;
}());
