/*
 * The association page of the options dialog. It shows one list item per entry of a
 * TFileAssociator, keeping the extension and the MIME type in item data roles. Entries whose type
 * the associator cannot open get no checkbox, only a note. LoadSettings splits the Extensions
 * option and fills the list, while Add, Delete and Restore change the associator's entries and the
 * list together. SaveSettings copies every tick into the associator and applies it, and only on
 * success rewrites the option. The Following flag keeps FollowType from reacting to ticks set by
 * code, so a tick the user gives spreads once to the other items of its type.
 */
#include "shellops/ui/uAssociateDlg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/uOption.h"
#include "settings/uUtils.h"
#include "shellops/AssocTexts.h"
#include "shellops/ShellLog.h"

namespace {

// Data roles on each item: ExtRole holds the extension (read back by ItemExt) and TypeRole the
// MIME type that FollowType compares.
constexpr int ExtRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;
constexpr int ItemHeight = 20;
// Limits only what can be typed in edExt; entries loaded from the setting may be longer.
constexpr int MaxExtLength = 8;

// Text that can stand as an extension: no wildcard, path separator, blank,
// control character, or ";" (the separator of the Extensions setting).
bool IsExtension(const QString& ext)
{
    // An empty text is refused; btnAddClick gets one when the box held only dots, such as ".",
    // since it removes them first.
    if (ext.isEmpty())
        return false;
    // Any one bad character refuses the whole text, e.g. "jp?g" or "jp g".
    for (const QChar c : ext) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char(';') || c.isSpace() || IsBlankOrControl(c))
            return false;
    }
    return true;
}

} // namespace

// The associator is built from the caller's files, the executable path and the readable
// extensions, and is owned by this page.
TfrmAssociate::TfrmAssociate(TOption& option, QWidget* parent, const TAssocFiles& files,
    const QString& executablePath, const QStringList& readableExts)
    : TfrmOptions(option, parent),
      FAssociator(std::make_unique<TFileAssociator>(files, executablePath, readableExts))
{
    RegisterAssociateTexts();
    setObjectName(QStringLiteral("frmAssociate"));
    Label1 = Texts.Text(new QLabel(this), "frmAssociate.Label1.Caption");
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    LB = new QListWidget(this);
    LB->setObjectName(QStringLiteral("LB"));
    LB->setUniformItemSizes(true);
    // The stylesheet fixes every row at ItemHeight pixels, which agrees with the uniform item
    // sizes set above.
    LB->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(ItemHeight));
    TntGroupBox1 = Texts.Title(new QGroupBox(this), "frmAssociate.TntGroupBox1.Caption");
    TntGroupBox1->setObjectName(QStringLiteral("TntGroupBox1"));
    edExt = new QLineEdit(TntGroupBox1);
    edExt->setObjectName(QStringLiteral("edExt"));
    edExt->setMaxLength(MaxExtLength);
    btnAdd = Texts.Text(new QPushButton(TntGroupBox1), "frmAssociate.btnAdd.Caption");
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDel = Texts.Text(new QPushButton(this), "frmAssociate.btnDel.Caption");
    btnDel->setObjectName(QStringLiteral("btnDel"));
    Texts.Add([this] { btnDel->setToolTip(Tr("frmAssociate.btnDel.Hint")); });
    btnSelectAll = Texts.Text(new QPushButton(this), "frmAssociate.btnSelectAll.Caption");
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectNone = Texts.Text(new QPushButton(this), "frmAssociate.btnSelectNone.Caption");
    btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    btnRestore = Texts.Text(new QPushButton(this), "frmAssociate.btnRestore.Caption");
    btnRestore->setObjectName(QStringLiteral("btnRestore"));

    auto* groupLayout = new QVBoxLayout(TntGroupBox1);
    auto* TntLabel1 = Texts.Text(new QLabel(TntGroupBox1), "frmAssociate.TntLabel1.Caption");
    TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
    groupLayout->addWidget(TntLabel1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(edExt, 1);
    addRow->addWidget(btnAdd);
    groupLayout->addLayout(addRow);
    auto* side = new QVBoxLayout;
    side->addWidget(btnSelectAll);
    side->addWidget(btnSelectNone);
    side->addWidget(btnDel);
    side->addStretch();
    side->addWidget(TntGroupBox1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(LB, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(middle, 1);
    layout->addWidget(btnRestore, 0, Qt::AlignLeft);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { btnSelectNoneClick(); });
    connect(btnRestore, &QPushButton::clicked, this, [this] { btnRestoreClick(); });
    // itemChanged also fires for check states set by code; FollowType tells those apart through
    // Following.
    connect(LB, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { FollowType(item); });
    // The default handlers are message boxes parented to this page; both stay replaceable through
    // the public members.
    ShowError = [this](const QString& text, const QString& caption) { QMessageBox::critical(this, caption, text); };
    AskYesNo = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

TfrmAssociate::~TfrmAssociate() = default;

QString TfrmAssociate::ItemExt(const QListWidgetItem* item)
{
    return item->data(ExtRole).toString();
}

void TfrmAssociate::AddItem(const TAssocEntry& entry, bool ticked)
{
    auto* item = new QListWidgetItem;
    item->setData(ExtRole, entry.Ext);
    item->setData(TypeRole, entry.MimeType);
    if (!FAssociator->CanOpen(entry.MimeType)) {
        // Nothing the desktop could open with the viewer: no tick to give.
        // (A setting written before such types were refused may hold one.)
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // The note tells a type-less extension apart from one whose type the associator cannot
        // open, naming that type.
        const QString note = entry.MimeType.isEmpty() ? Tr("frmAssociate.NoMimeType")
                                                      : Tr("frmAssociate.UnreadableType").arg(entry.MimeType);
        item->setText(QLatin1Char('.') + entry.Ext + QLatin1Char(' ') + note);
    } else {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setText(QLatin1Char('.') + entry.Ext);
        item->setToolTip(entry.MimeType);
        // Only checkable items get a check state, so items without a type or with an unusable one
        // show no box at all.
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // Raised around the insertion so that an itemChanged emitted while adding the item is ignored
    // by FollowType.
    Following = true;
    LB->addItem(item);
    Following = false;
}

void TfrmAssociate::Fill()
{
    // Entries marked Deleted stay in the associator but are not listed; each listed tick comes
    // from the entry's Associate flag.
    LB->clear();
    const TAssocEntries& entries = FAssociator->Entries;
    for (int i = 0; i < entries.Count(); ++i) {
        if (!entries.Items(i).Deleted)
            AddItem(entries.Items(i), entries.Items(i).Associate);
    }
}

// One type is one decision: a tick given or taken on one of its extensions
// goes to the others.
void TfrmAssociate::FollowType(QListWidgetItem* changed)
{
    const QString type = changed->data(TypeRole).toString();
    // An item without a type shares its decision with no other item, so it spreads nothing.
    if (Following || type.isEmpty())
        return;
    // Raised before the loop so that the setCheckState calls below, which emit itemChanged, return
    // at once instead of recursing. Example: ticking .jpg also ticks .jpeg when both are
    // image/jpeg, and nothing further happens.
    Following = true;
    for (int i = 0; i < LB->count(); ++i) {
        QListWidgetItem* item = LB->item(i);
        if (item != changed && item->data(TypeRole).toString() == type)
            item->setCheckState(changed->checkState());
    }
    Following = false;
}

void TfrmAssociate::LoadSettings()
{
    QStringList list;
    SplitList(Option.Extensions, QStringLiteral(";"), &list);
    FAssociator->LoadList(list);
    Fill();
}

void TfrmAssociate::SaveSettings()
{
    // Every listed item is copied, the boxless ones as unchecked, since Qt reports Unchecked for
    // an item whose check state was never set.
    for (int i = 0; i < LB->count(); ++i) {
        const QListWidgetItem* item = LB->item(i);
        if (item->checkState() == Qt::Checked)
            FAssociator->Check(ItemExt(item));
        else
            FAssociator->Uncheck(ItemExt(item));
    }
    // If Apply throws, the failure is logged and shown, and Option.Extensions is left as it was.
    try {
        FAssociator->Apply();
    } catch (const std::exception& error) {
        qCWarning(lcShell) << "associations not applied:" << error.what();
        ShowError(Tr("CANTACCESSREGISTRY"), Tr("ERROR"));
        return;
    }
    // Each surviving extension is written with a leading ";", e.g. JPG and PNG give ";JPG;PNG";
    // deleted entries are dropped.
    QString extensions;
    const TAssocEntries& entries = FAssociator->Entries;
    for (int i = 0; i < entries.Count(); ++i) {
        if (!entries.Items(i).Deleted)
            extensions += QLatin1Char(';') + entries.Items(i).Ext;
    }
    Option.Extensions = extensions;
}

void TfrmAssociate::btnAddClick()
{
    QString ext = edExt->text();
    // Every dot is removed, not only a leading one, so ".jpg" and "jp.g" both become "jpg".
    ext.remove(QLatin1Char('.'));
    if (!IsExtension(ext)) {
        ShowError(Tr("INVALID_EXT"), Tr("ERROR"));
        return;
    }
    // A duplicate is refused before the type is looked up.
    if (FAssociator->IndexOf(ext) >= 0) {
        ShowError(Tr("ALREADY_REGISTERED_EXT"), Tr("ERROR"));
        return;
    }
    // The desktop would hand the viewer files it cannot show (scripts, web
    // pages, documents): such a type is refused. One without any type is
    // listed with its note and never associated.
    const QString type = TFileAssociator::MimeTypeOfExtension(ext);
    if (!type.isEmpty() && !FAssociator->CanOpen(type)) {
        ShowError(Tr("UNREADABLE_TYPE_EXT").arg(ext.toUpper(), type), Tr("ERROR"));
        return;
    }
    FAssociator->AddExt(ext);
    const int index = FAssociator->IndexOf(ext);
    // If the associator did not take the extension, the page changes nothing.
    if (index < 0)
        return;
    TAssocEntry& entry = FAssociator->Entries.Items(index);
    // A new extension starts ticked only when its type can be opened; one with no type starts
    // unticked and gets no box.
    entry.Associate = FAssociator->CanOpen(entry.MimeType);
    AddItem(entry, entry.Associate);
    // The new item's tick is pushed onto the listed items of its type. Example: adding jpe while
    // an unticked jpg of the same type is listed ticks jpg as well.
    FollowType(LB->item(LB->count() - 1));
    edExt->clear();  // ready for the next one
}

void TfrmAssociate::btnDelClick()
{
    QListWidgetItem* item = LB->currentItem();
    // Requires a current item that is also selected; otherwise nothing is removed.
    if (!item || !item->isSelected())
        return;
    // The whole extension, however long: the setting may hold any.
    FAssociator->MarkDeleted(ItemExt(item));
    // Removed from the list only; the associator keeps the entry, marked Deleted, so Fill and
    // SaveSettings skip it.
    delete item;
}

void TfrmAssociate::TickAll(bool ticked)
{
    // Every checkable item is set explicitly, so spreading through FollowType is not needed and is
    // suppressed.
    Following = true;
    for (int i = 0; i < LB->count(); ++i) {
        QListWidgetItem* item = LB->item(i);
        // Skipped so that items without a usable type do not gain a checkbox.
        if (!(item->flags() & Qt::ItemIsUserCheckable))
            continue;
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // Unlike the user's own ticks, which reach the associator only in SaveSettings, these are
        // copied to it immediately.
        if (ticked)
            FAssociator->Check(ItemExt(item));
        else
            FAssociator->Uncheck(ItemExt(item));
    }
    Following = false;
}

void TfrmAssociate::btnSelectAllClick()
{
    TickAll(true);
}

void TfrmAssociate::btnSelectNoneClick()
{
    TickAll(false);
}

void TfrmAssociate::btnRestoreClick()
{
    if (!AskYesNo(Tr("CONFIRM_RESTORE_EXTENSIONS"), Tr("CONFIRM")))
        return;
    TAssocEntries& entries = FAssociator->Entries;
    // Every current entry is marked Deleted before the default list is loaded.
    for (int i = entries.Count() - 1; i >= 0; --i)
        entries.Items(i).Deleted = true;
    LB->clear();
    // The option takes the default list at once and the associator loads it. Fill then shows
    // whichever entries are not marked Deleted.
    Option.Extensions = TFileAssociator::DefaultExtensions();
    QStringList list;
    SplitList(Option.Extensions, QStringLiteral(";"), &list);
    FAssociator->LoadList(list);
    Fill();
}
