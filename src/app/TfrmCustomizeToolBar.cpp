/*
 * Runs the toolbar customizer dialog. The right-hand list is the single record of the toolbar's
 * items, and each row keeps its command name under NameRole. Every edit (add, remove, move, reset)
 * reads that list back through Layout(), changes the name list, rebuilds both lists with Fill and
 * then restores the selection. The caller reads the result through Layout() after the dialog is
 * accepted, together with the three check boxes.
 */
#include "app/TfrmCustomizeToolBar.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rows keep the command name here, apart from the shown caption, so Layout() returns names even
// after the captions change language.
constexpr int NameRole = Qt::UserRole;

} // namespace

TfrmCustomizeToolBar::TfrmCustomizeToolBar(const TToolbarLayout& layout,
                                           std::function<QAction*(const QString&)> command, QWidget* parent)
    : QDialog(parent), Command(std::move(command))
{
    setObjectName(QStringLiteral("frmCustomizeToolBar"));
    Texts.WindowTitle(this, "frmCustomizeToolBar.Caption");
    lbAvailable = new QListWidget(this);
    lbAvailable->setObjectName(QStringLiteral("lbAvailable"));
    lbItems = new QListWidget(this);
    lbItems->setObjectName(QStringLiteral("lbItems"));
    btnAdd = Texts.Text(new QPushButton(this), "frmCustomizeToolBar.btnAdd.Caption");
    btnRemove = Texts.Text(new QPushButton(this), "frmCustomizeToolBar.btnRemove.Caption");
    btnUp = Texts.Text(new QPushButton(this), "frmCustomizeToolBar.btnUp.Caption");
    btnDown = Texts.Text(new QPushButton(this), "frmCustomizeToolBar.btnDown.Caption");
    btnReset = Texts.Text(new QPushButton(this), "frmCustomizeToolBar.btnReset.Caption");
    chkMenuBar = Texts.Text(new QCheckBox(this), "frmCustomizeToolBar.chkMenuBar.Caption");
    chkToolBar = Texts.Text(new QCheckBox(this), "frmCustomizeToolBar.chkToolBar.Caption");
    chkPositionBar = Texts.Text(new QCheckBox(this), "frmCustomizeToolBar.chkPositionBar.Caption");
    // The check boxes start from the given layout and are read back only by Layout().
    chkMenuBar->setChecked(layout.MenuBarVisible);
    chkToolBar->setChecked(layout.ToolBarVisible);
    chkPositionBar->setChecked(layout.PositionBarVisible);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmCustomizeToolBar::AddItem);
    connect(btnRemove, &QPushButton::clicked, this, &TfrmCustomizeToolBar::RemoveItem);
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveItem(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveItem(1); });
    // Reset replaces only the items with the default ones; the three check boxes keep their state.
    connect(btnReset, &QPushButton::clicked, this, [this] { Fill(TToolbarLayout::Default().Items); });
    connect(lbAvailable, &QListWidget::itemDoubleClicked, this, &TfrmCustomizeToolBar::AddItem);
    connect(lbItems, &QListWidget::itemDoubleClicked, this, &TfrmCustomizeToolBar::RemoveItem);

    auto* grid = new QGridLayout;
    grid->addWidget(Texts.Text(new QLabel(this), "frmCustomizeToolBar.lblAvailable.Caption"), 0, 0);
    grid->addWidget(Texts.Text(new QLabel(this), "frmCustomizeToolBar.lblItems.Caption"), 0, 2);
    grid->addWidget(lbAvailable, 1, 0);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAdd);
    middle->addWidget(btnRemove);
    middle->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lbItems, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(btnUp);
    side->addWidget(btnDown);
    side->addStretch();
    side->addWidget(btnReset);
    grid->addLayout(side, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(grid);
    layoutBox->addWidget(chkMenuBar);
    layoutBox->addWidget(chkToolBar);
    layoutBox->addWidget(chkPositionBar);
    layoutBox->addWidget(buttons);
    // The commands' captions follow the language too.
    Texts.Add([this] { Fill(Layout().Items); });
    // Filled once from the given layout; every later refill takes the items from the right-hand
    // list itself through Layout().
    Fill(layout.Items);
}

// Both lists from the toolbar's items: the rest of the offered commands,
// and always a separator, on the left.
void TfrmCustomizeToolBar::Fill(const QStringList& items)
{
    // Each row gets its name under NameRole and a caption: the translated separator text, the
    // action's caption without its '&' markers plus its icon, or the bare name when there is no
    // Command or it finds no action.
    const auto add = [this](QListWidget* list, const QString& name) {
        auto* row = new QListWidgetItem(list);
        row->setData(NameRole, name);
        if (name == TToolbarLayout::Separator) {
            row->setText(Tr("frmCustomizeToolBar.Separator"));
        } else if (QAction* action = Command ? Command(name) : nullptr) {
            row->setText(action->text().remove(QLatin1Char('&')));
            row->setIcon(action->icon());
        } else {
            row->setText(name);
        }
    };
    // Both lists are rebuilt from scratch, so the current row is lost here and each caller sets it
    // again.
    lbItems->clear();
    lbAvailable->clear();
    for (const QString& name : items)
        add(lbItems, name);
    // The separator is offered however many the toolbar already holds, so it can be added more
    // than once.
    add(lbAvailable, TToolbarLayout::Separator);
    // Only offered commands the toolbar lacks appear on the left; an item that is not among the
    // offered ones still shows on the right.
    for (const QString& name : TToolbarLayout::Offered()) {
        if (!items.contains(name))
            add(lbAvailable, name);
    }
}

// Reads the items back from the right list's rows in order, plus the three check boxes.
TToolbarLayout TfrmCustomizeToolBar::Layout() const
{
    TToolbarLayout layout;
    for (int i = 0; i < lbItems->count(); ++i)
        layout.Items << lbItems->item(i)->data(NameRole).toString();
    layout.MenuBarVisible = chkMenuBar->isChecked();
    layout.ToolBarVisible = chkToolBar->isChecked();
    layout.PositionBarVisible = chkPositionBar->isChecked();
    return layout;
}

// The chosen command goes below the toolbar's selected item (at the end
// without one); the separator stays available.
void TfrmCustomizeToolBar::AddItem()
{
    QListWidgetItem* chosen = lbAvailable->currentItem();
    if (!chosen)
        return;
    QStringList items = Layout().Items;
    // Example: with items A, B, C and B selected (row 1), the new command goes to row 2; with no
    // selection it goes to row 3, the end.
    const int at = lbItems->currentRow() >= 0 ? lbItems->currentRow() + 1 : int(items.size());
    items.insert(at, chosen->data(NameRole).toString());
    Fill(items);
    lbItems->setCurrentRow(at);
}

void TfrmCustomizeToolBar::RemoveItem()
{
    const int row = lbItems->currentRow();
    if (row < 0)
        return;
    QStringList items = Layout().Items;
    items.removeAt(row);
    Fill(items);
    // Selects the row that took the removed one's place, or the new last row: removing row 2 of
    // three selects row 1, and removing the only row gives -1, which means no selection.
    lbItems->setCurrentRow(std::min(row, int(lbItems->count()) - 1));
}

void TfrmCustomizeToolBar::MoveItem(int by)
{
    const int row = lbItems->currentRow();
    const int to = row + by;
    // Moving the first row up or the last row down does nothing, and so does a call with no
    // selection.
    if (row < 0 || to < 0 || to >= lbItems->count())
        return;
    QStringList items = Layout().Items;
    items.move(row, to);
    Fill(items);
    lbItems->setCurrentRow(to);
}
