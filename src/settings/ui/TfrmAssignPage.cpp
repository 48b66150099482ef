/*
 * Shared base of the key and mouse assignment pages: a two-column list of the bindable functions,
 * one row per entry of ZvFuncTable, and a list box showing the selected row's entries. Rows holds
 * the working assignments; every change goes to Rows first and then redraws that row with ShowRow.
 * A subclass calls BuildList before any row can be selected, because the selection handlers use
 * List, and supplies ItemChosen to update its own controls.
 */
#include "settings/ui/TfrmAssignPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "settings/OptionValues.h"
#include "settings/TZvFunc.h"

TfrmAssignPage::TfrmAssignPage(TOption& option, QWidget* parent) : TfrmOptions(option, parent)
{
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setAlternatingRowColors(true);
    LV->setColumnCount(2);
    LV->setColumnWidth(0, 200);
    LV->header()->setStretchLastSection(true);
    Texts.Add([this] {
        // Both pages take their header texts from the frmOptionMouse keys.
        LV->setHeaderLabels({Tr("frmOptionMouse.colFunction"), Tr("frmOptionMouse.colAssignment")});
    });
    connect(LV, &QTreeWidget::currentItemChanged, this, [this] { RowSelected(); });
}

void TfrmAssignPage::BuildList(QListWidget* listBox, const char* currentName, const char* currentLabelName)
{
    List = listBox;
    List->setObjectName(QLatin1String(currentName));
    // Both signals are wired so that clicking the entry that is already current still calls
    // ItemChosen.
    connect(List, &QListWidget::currentRowChanged, this, [this] { ItemChosen(); });
    connect(List, &QListWidget::itemClicked, this, [this] { ItemChosen(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LV, 1);
    layout->addWidget(Texts.Text(new QLabel(this), currentLabelName));
    layout->addWidget(List);
}

void TfrmAssignPage::FillRows(const std::vector<QStringList>& rows)
{
    LV->clear();
    Rows.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        Rows.emplace_back(rows[i]);
        auto* item = new QTreeWidgetItem(LV);
        // Row i is named after ZvFuncTable[i], so rows must come in table order and there may be
        // no more of them than ZvFuncCount.
        const QString name = QStringLiteral("ZVF_") + QLatin1String(ZvFuncTable[i].Name);
        Texts.Add([item, name] { item->setText(0, Lang::Text(name)); });
        ShowRow(int(i));
    }
    // The display names follow a switch of language.
    Texts.Add([this] {
        for (int i = 0; i < int(Rows.size()); ++i)
            ShowRow(i);
    });
}

void TfrmAssignPage::ShowRow(int row)
{
    QStringList shown;
    for (const QString& item : Rows[size_t(row)].List())
        shown << Shown(item);
    // Items go through Shown, so the column shows display text while Rows keeps the stored form.
    LV->topLevelItem(row)->setText(1, JoinAssignments(shown));
}

void TfrmAssignPage::RowSelected()
{
    const int row = LV->currentIndex().isValid() ? LV->indexOfTopLevelItem(LV->currentItem()) : -1;
    // Blocked so that clearing and refilling do not call ItemChosen once per change; it is called
    // once at the end instead.
    const QSignalBlocker quiet(List);
    List->clear();
    if (row >= 0)
        for (const QString& item : Rows[size_t(row)].List()) {
            auto* entry = new QListWidgetItem(Shown(item), List);
            // The stored form is carried in UserRole, the item text being only the shown one.
            entry->setData(Qt::UserRole, item);
        }
    if (List->count() > 0)
        List->setCurrentRow(0);
    ItemChosen();
}

int TfrmAssignPage::ChosenItem() const
{
    // A current row can exist with nothing selected; that counts as no choice and gives -1.
    return List->currentItem() && List->currentItem()->isSelected() ? List->currentRow() : -1;
}

void TfrmAssignPage::Assign(const QString& item)
{
    const int row = LV->currentItem() ? LV->indexOfTopLevelItem(LV->currentItem()) : -1;
    // When the row's list refuses the item, neither the list box nor the column changes.
    if (row < 0 || !Rows[size_t(row)].Add(item))
        return;
    auto* entry = new QListWidgetItem(Shown(item), List);
    entry->setData(Qt::UserRole, item);
    ShowRow(row);
}

bool TfrmAssignPage::DeleteChosen()
{
    const int row = LV->currentItem() ? LV->indexOfTopLevelItem(LV->currentItem()) : -1;
    const int chosen = ChosenItem();
    if (row < 0 || chosen < 0)
        return false;
    // RemoveAt gives the entry to select next; the blocker keeps setCurrentRow from calling
    // ItemChosen before the column is redrawn.
    const int next = Rows[size_t(row)].RemoveAt(chosen);
    {
        const QSignalBlocker quiet(List);
        // takeItem hands the item over to the caller, so it is deleted here.
        delete List->takeItem(chosen);
        List->setCurrentRow(next);
    }
    ShowRow(row);
    ItemChosen();
    return true;
}

void TfrmAssignPage::ShowError(const char* name)
{
    QMessageBox::critical(this, Tr("ERROR"), Tr(name), QMessageBox::Ok);
}
