/*
 * Each row of Defs describes one window action. The constructor turns every row into a QAction
 * owned by the window, puts rows that share a nonzero group number into one exclusive
 * QActionGroup, and sends every trigger to the window's RunAction along with the handler currently
 * bound. Actions, ActionDefs and Handlers are parallel lists: index i of each belongs to the same
 * row, and Bind, Handler, Allowed and LoadIcon all find that index through Actions. Retranslate
 * takes texts from Lang under frmMain.<name>. Update enables actions by each row's rule, and icons
 * are loaded only on request.
 */
#include "app/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <map>

#include "app/UiTexts.h"
#include "app/uMain.h"
#include "platform/Lang.h"

namespace {

using R = TEnableRule;

// clang-format off
constexpr TActionDef Defs[] = {
    // File and application
    {"actOpen", "開く(&O)", "開く", "ファイル", 5, "document-open", false, 0, false, 0, R::Always, ""},
    {"actOpenCurDir", "現在のフォルダを開く", "", "", -1, "folder-open", false, 0, false, 0, R::Image, ""},
    {"actShowProperty", "プロパティ(&R)", "この画像ファイルのプロパティを表示します", "ファイル", 15, "document-properties", false, 0, false, 0, R::Image, ""},
    {"actExit", "終了(&X)", "", "ファイル", 16, "application-exit", false, 0, false, 0, R::Always, ""},
    {"actShowOption", "オプション(&O)", "", "ツール", 11, "preferences-system", false, 0, false, 0, R::Always, ""},
    {"actShowRegProgDlg", "外部プログラム登録(&R)", "", "", -1, "", false, 0, false, 0, R::Always, ""},
    {"actShowRegFolderDlg", "フォルダ登録(&R)", "", "", -1, "", false, 0, false, 0, R::Always, ""},
    {"actCustomizeToolBar", "ツールバーのカスタマイズ(&C)", "", "", -1, "", false, 0, false, 0, R::Always, ""},
    {"actShowAbout", "バージョン情報(&V)", "", "", -1, "help-about", false, 0, false, 0, R::Always, ""},
    {"actToggleMenu", "メニューの表示", "", "", -1, "", true, 0, true, 0, R::Always, ""},
    {"actShowTop", "常に最前面に表示", "", "", 14, "go-top", true, 0, false, 0, R::Always, ""},
    // View
    {"actNextImage", "次の画像を表示", "次の画像", "", 1, "go-next", false, 0, false, 0, R::Image, "Down"},
    {"actPrevImage", "前の画像を表示", "前の画像", "", 0, "go-previous", false, 0, false, 0, R::Image, "Up"},
    {"actZoomIn", "拡大", "拡大", "画像の表示サイズ", 3, "zoom-in", false, 0, false, 0, R::Image, ""},
    {"actZoomOut", "縮小", "縮小", "画像の表示サイズ", 2, "zoom-out", false, 0, false, 0, R::Image, ""},
    {"actShowWindowSize", "ウィンドウに収まるように表示", "", "画像の表示サイズ", 7, "zoom-fit-best", true, 5, true, 0, R::Image, ""},
    {"actShowActualSize", "実際のサイズで表示", "", "画像の表示サイズ", 8, "zoom-original", true, 5, false, 0, R::Image, ""},
    {"actSWShowMode", "等倍・全体表示切り替え", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actFullScreen", "フルスクリーン表示", "", "ツール", 6, "view-fullscreen", false, 0, false, 0, R::FullScreen, "Return"},
    {"actShowOverview", "オーバービュー表示", "", "", -1, "", true, 0, false, 0, R::Image, ""},
    {"actCloseOverview", "オーバービューを閉じる", "", "", -1, "", false, 0, false, 0, R::Always, ""},
    {"actRefresh", "最新の状態に更新", "", "", -1, "view-refresh", false, 0, false, 0, R::Image, "F5"},
    // File operations
    {"actSetWallPaper", "壁紙にする", "", "ツール", 10, "preferences-desktop-wallpaper", false, 0, false, 0, R::Image, ""},
    {"actDelete", "削除", "", "", 4, "edit-delete", false, 0, false, 0, R::Image, "Del"},
    {"actCopyFile", "指定したフォルダへコピー", "", "", -1, "edit-copy", false, 0, false, 0, R::Image, ""},
    {"actMoveFile", "指定したフォルダへ移動", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actUndo", "元に戻す", "", "", -1, "", false, 0, false, 0, R::Always, "Ctrl+Z"},
    {"actRotateRight", "右に90度回転", "", "", 20, "object-rotate-right", false, 0, false, 0, R::Image, ""},
    {"actRotateLeft", "左に90度回転", "", "", 21, "object-rotate-left", false, 0, false, 0, R::Image, ""},
    {"actExecute1", "外部プログラム1の実行", "", "", 39, "system-run", false, 0, false, 1, R::Image, ""},
    {"actExecute2", "外部プログラム2の実行", "", "", 40, "system-run", false, 0, false, 2, R::Image, ""},
    {"actExecute3", "外部プログラム3の実行", "", "", 41, "system-run", false, 0, false, 3, R::Image, ""},
    {"actExecute4", "外部プログラム4の実行", "", "", 42, "system-run", false, 0, false, 4, R::Image, ""},
    {"actExecute5", "外部プログラム5の実行", "", "", 43, "system-run", false, 0, false, 5, R::Image, ""},
    {"actExecute6", "外部プログラム6の実行", "", "", 44, "system-run", false, 0, false, 6, R::Image, ""},
    {"actExecute7", "外部プログラム7の実行", "", "", 45, "system-run", false, 0, false, 7, R::Image, ""},
    {"actExecute8", "外部プログラム8の実行", "", "", 46, "system-run", false, 0, false, 8, R::Image, ""},
    {"actExecute9", "外部プログラム9の実行", "", "", 47, "system-run", false, 0, false, 9, R::Image, ""},
    {"actExecute10", "外部プログラム10の実行", "", "", 48, "system-run", false, 0, false, 10, R::Image, ""},
    // Slideshow and sorting
    {"ActSlideShow", "スライドショー", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actPauseSlideShow", "スライドショーの停止/再開", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actSortName", "名前順", "", "", -1, "", true, 7, true, 0, R::Image, ""},
    {"actSortSize", "ファイルサイズ順", "", "", -1, "", true, 7, false, 1, R::Image, ""},
    {"actSortDate", "日付順", "", "", -1, "", true, 7, false, 2, R::Image, ""},
    {"actSortRandom", "ランダム", "", "", -1, "", true, 7, false, 3, R::Image, ""},
    {"actSortAscend", "昇順", "", "", -1, "", true, 0, true, 0, R::Image, ""},
    // Drag commands: reached through bindings only
    {"actDragLeft", "actDragLeft", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragLeft2", "actDragLeft2", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragRight", "actDragRight", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragRight2", "actDragRight2", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragTop", "actDragTop", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragTop2", "actDragTop2", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragBottom", "actDragBottom", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actDragBottom2", "actDragBottom2", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actNextPage", "次のページ", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actPrevPage", "前のページ", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actRename", "ファイル名の変更", "", "", -1, "", false, 0, false, 0, R::Image, ""},
    {"actCopyPicture", "画像をコピー", "", "", -1, "edit-copy", false, 0, false, 0, R::Image, ""},
    {"actInfoOverlay", "画像情報の表示", "", "", -1, "", true, 0, false, 0, R::Always, ""},
    {"actThumbStrip", "サムネイル帯の表示", "", "", -1, "", true, 0, false, 0, R::Always, ""},
    {"actThumbGrid", "サムネイル一覧", "", "", -1, "", true, 0, false, 0, R::Always, ""},
    {"actNaturalOrder", "数字を数値として比較", "", "", -1, "", true, 0, false, 0, R::Image, ""},
    // In the list but in no menu, toolbar or function list
    {"actLoupe", "ルーペ", "", "", -1, "", true, 0, false, 0, R::Never, ""},
};

// Function number n is entry n; the names are also the binding setting keys.
constexpr const char* FunctionActions[][2] = {
    {"NextImage", "actNextImage"}, {"PrevImage", "actPrevImage"}, {"Delete", "actDelete"},
    {"Close", "actExit"}, {"FullScreen", "actFullScreen"}, {"StayOnTop", "actShowTop"},
    {"Execute1", "actExecute1"}, {"Execute2", "actExecute2"}, {"Execute3", "actExecute3"},
    {"Execute4", "actExecute4"}, {"Execute5", "actExecute5"}, {"Execute6", "actExecute6"},
    {"Execute7", "actExecute7"}, {"Execute8", "actExecute8"}, {"Execute9", "actExecute9"},
    {"Execute10", "actExecute10"}, {"ZoomIn", "actZoomIn"}, {"ZoomOut", "actZoomOut"},
    {"SetWallPaper", "actSetWallPaper"}, {"ShowProperty", "actShowProperty"},
    {"ShowActSize", "actShowActualSize"}, {"ShowWinSize", "actShowWindowSize"},
    {"SWShowMode", "actSWShowMode"}, {"RotateRight", "actRotateRight"},
    {"RotateLeft", "actRotateLeft"}, {"PauseSlideShow", "actPauseSlideShow"},
    {"OverView", "actShowOverview"}, {"MoveFile", "actMoveFile"}, {"CopyFile", "actCopyFile"},
    {"DragLeft", "actDragLeft"}, {"DragRight", "actDragRight"}, {"DragTop", "actDragTop"},
    {"DragBottom", "actDragBottom"}, {"DragLeft2", "actDragLeft2"},
    {"DragRight2", "actDragRight2"}, {"DragTop2", "actDragTop2"},
    {"DragBottom2", "actDragBottom2"}, {"ShowOption", "actShowOption"},
    {"ToggleMenu", "actToggleMenu"}, {"Refresh", "actRefresh"},
    {"NextPage", "actNextPage"}, {"PrevPage", "actPrevPage"}, {"Rename", "actRename"},
    {"CopyPicture", "actCopyPicture"}, {"InfoOverlay", "actInfoOverlay"},
    {"ThumbStrip", "actThumbStrip"}, {"ThumbGrid", "actThumbGrid"},
};
// clang-format on

constexpr auto MakeFunctionKeys()
{
    // Built at compile time from the first column, so FunctionKeys can hand out the setting keys
    // without building anything at run time.
    std::array<const char*, std::size(FunctionActions)> keys {};
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = FunctionActions[i][0];
    return keys;
}
constexpr auto FunctionKeyList = MakeFunctionKeys();

QIcon ActionIcon(const TActionDef& def)
{
    // Rows with an empty theme name, such as actSortName, get no icon.
    if (!*def.ThemeIcon)
        return {};
    const QString name = QString::fromLatin1(def.ThemeIcon);
    // Asked first, so that ours is not decoded when the theme has the icon.
    QIcon themed = QIcon::fromTheme(name);
    // A themed icon that lists no sizes counts as missing.
    if (!themed.isNull() && !themed.availableSizes().isEmpty())
        return themed;
    // Falls back to the PNGs shipped in the resources.
    return TMainActions::ShippedIcon(name);
}

} // namespace

std::span<const TActionDef> TMainActions::Table()
{
    // A view of the static table, valid for the whole run.
    return Defs;
}

std::span<const char* const> TMainActions::FunctionKeys()
{
    return FunctionKeyList;
}

TMainActions::TMainActions(TfrmMain* owner)
{
    // Done first because Retranslate, called at the end, looks these texts up.
    RegisterAllTexts();
    // Needed only while building: each group belongs to the window, and the map only finds a group
    // by its number.
    std::map<int, QActionGroup*> groups;
    for (const TActionDef& def : Defs) {
        auto* action = new QAction(owner);
        action->setObjectName(QString::fromLatin1(def.Name));
        // For example, actSortDate carries 2 and actExecute10 carries 10.
        action->setData(def.Tag);
        // For the toolbar customizer: the picture's place in the icon strip.
        action->setProperty("IconIndex", def.Icon);
        action->setCheckable(def.Checkable);
        action->setChecked(def.Checked);
        // Menus show text only, even for actions that have icons.
        action->setIconVisibleInMenu(false);
        if (def.Group != 0) {
            // operator[] inserts a null pointer the first time a number appears, so the first row
            // of each group creates that group.
            QActionGroup*& group = groups[def.Group];
            if (!group)
                group = new QActionGroup(owner);
            group->addAction(action);
        }
        if (*def.Shortcut) {
            QList<QKeySequence> keys {QKeySequence(QString::fromLatin1(def.Shortcut))};
            // Return is the main Enter key, and keypad Enter is a separate key. Adding it lets
            // actFullScreen answer to both.
            if (std::string_view(def.Shortcut) == "Return")
                keys << QKeySequence(Qt::Key_Enter);
            action->setShortcuts(keys);
            // The window sees keys before its controls do.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        // Never rows start disabled. Allowed then keeps whatever state they have, so only code
        // that sets them directly can enable them.
        if (def.Rule == TEnableRule::Never)
            action->setEnabled(false);
        // The handler is looked up at each run: the concerns bind theirs
        // after the list is made.
        QObject::connect(action, &QAction::triggered, owner,
                         [this, owner, action] { owner->RunAction(action, Handler(action)); });
        owner->addAction(action);
        Actions << action;
        // A pointer into the static table, so it never dangles.
        ActionDefs.push_back(&def);
    }
    // One empty handler slot per action, filled later by Bind. What RunAction does with an empty
    // handler is up to the window.
    Handlers.resize(Actions.size());
    // FunctionList keeps the order of FunctionActions, so function number n is FunctionList[n].
    for (const auto& entry : FunctionActions)
        FunctionList << Find(QString::fromLatin1(entry[1]));
    Retranslate();
}

void TMainActions::Retranslate()
{
    for (qsizetype i = 0; i < Actions.size(); ++i) {
        QAction* action = Actions[i];
        const TActionDef& def = *ActionDefs[size_t(i)];
        // For example, frmMain.actZoomIn, which gives the key frmMain.actZoomIn.Caption.
        const QString base = QStringLiteral("frmMain.") + QLatin1String(def.Name);
        action->setText(Lang::Text(base + QStringLiteral(".Caption")));
        // The table's hint text only decides whether a hint exists; the words themselves come from
        // Lang.
        if (*def.Hint) {
            const QString hint = Lang::Text(base + QStringLiteral(".Hint"));
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        // For the toolbar customizer: its grouping.
        action->setProperty("Category", *def.Category ? Lang::Text(base + QStringLiteral(".Category")) : QString());
    }
}

void TMainActions::Bind(const char* name, TActionHandler handler)
{
    const qsizetype i = Actions.indexOf(Find(QString::fromLatin1(name)));
    // The assertion stops only debug builds. In release builds an unknown name is ignored.
    Q_ASSERT_X(i >= 0, "TMainActions::Bind", name);
    if (i >= 0)
        Handlers[size_t(i)] = std::move(handler);
}

const TActionHandler& TMainActions::Handler(QAction* action) const
{
    // A static empty handler, so the returned reference stays valid for actions that are not in
    // the list.
    static const TActionHandler none;
    const qsizetype i = Actions.indexOf(action);
    return i >= 0 ? Handlers[size_t(i)] : none;
}

QAction* TMainActions::Find(const QString& name) const
{
    // A linear search: the first action with that object name wins, and null means there is none.
    for (QAction* action : Actions) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

bool TMainActions::Allowed(QAction* action, bool hasImage, bool fullScreen) const
{
    const qsizetype i = Actions.indexOf(action);
    if (i < 0)
        return false;
    // Worked cases: an Image row is enabled only with a picture. A FullScreen row is enabled with
    // hasImage false and fullScreen true, so full screen can still be left after the last picture
    // is gone.
    switch (ActionDefs[size_t(i)]->Rule) {
    case TEnableRule::Always:
        return true;
    case TEnableRule::Image:
        return hasImage;
    case TEnableRule::FullScreen:
        return hasImage || fullScreen;
    case TEnableRule::Never:
        // Returns the current state, so Update leaves Never rows as they are.
        return action->isEnabled();
    }
    // Reached only by a rule value outside the four cases.
    return false;
}

QIcon TMainActions::ShippedIcon(const QString& name)
{
    QIcon icon;
    for (int size : ShippedIconSizes) {
        // For each size s, the file :/icons/s/<name>.png. Sizes with no file are skipped, so the
        // icon ends up null when none exist.
        const QString path = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

void TMainActions::LoadIcon(QAction* action)
{
    const qsizetype i = Actions.indexOf(action);
    // Only an action without an icon gets one, so an icon set elsewhere stays, and a second call
    // does nothing.
    if (i >= 0 && action->icon().isNull())
        action->setIcon(ActionIcon(*ActionDefs[size_t(i)]));
}

void TMainActions::LoadIcons()
{
    for (QAction* action : Actions)
        LoadIcon(action);
}

void TMainActions::Update(bool hasImage, bool fullScreen)
{
    // Each action's enabled state is recomputed, including disabling actions that were enabled.
    for (QAction* action : Actions)
        action->setEnabled(Allowed(action, hasImage, fullScreen));
}
