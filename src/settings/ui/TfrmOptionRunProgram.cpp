/*
 * Builds the run-program page: a fixed list of ProgramCount numbered rows with edit and delete
 * buttons. Each row shows one TProgramRec from the local copy Rows. LoadSettings copies
 * Option.Programs into Rows and SaveSettings copies all of Rows back, so edits stay local until
 * they are saved. EditRecord and AskYesNo are function members set at the end of the constructor:
 * one opens the edit dialog and the other asks a yes/no question. EditSelected and DeleteSelected
 * go through these members rather than calling the dialogs directly.
 */
#include "settings/ui/TfrmOptionRunProgram.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "settings/ProgramTexts.h"
#include "settings/uOption.h"
#include "settings/ui/TfrmRegProgram.h"

TfrmOptionRunProgram::TfrmOptionRunProgram(TOption& option, QWidget* parent) : TfrmOptions(option, parent)
{
    RegisterProgramTexts();
    setObjectName(QStringLiteral("frmOptionRunProgram"));
    LV = new QTreeWidget(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setRootIsDecorated(false);
    LV->setAllColumnsShowFocus(true);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The five columns are number, name, path, parameter and exit flag.
    LV->setColumnCount(5);
    Texts.Add([this] {
        LV->setHeaderLabels({Tr("frmOptionRunProgram.colNo"), Tr("frmOptionRunProgram.colName"),
                             Tr("frmOptionRunProgram.colPath"), Tr("frmOptionRunProgram.colParam"),
                             Tr("frmOptionRunProgram.colExit")});
    });
    LV->setColumnWidth(0, 40);
    LV->setColumnWidth(1, 130);
    LV->setColumnWidth(2, 400);
    LV->setColumnHidden(3, true);  // parameter and exit flag: kept, not shown
    LV->setColumnHidden(4, true);
    // Each row is created once with its 1-based number in column 0. ShowRow fills only columns 1
    // to 4, so the number never changes.
    for (int i = 0; i < ProgramCount; ++i)
        new QTreeWidgetItem(LV, {QString::number(i + 1)});
    edEdit = Texts.Text(new QPushButton(this), "frmOptionRunProgram.edEdit.Caption");
    edEdit->setObjectName(QStringLiteral("edEdit"));
    edDel = Texts.Text(new QPushButton(this), "frmOptionRunProgram.edDel.Caption");
    edDel->setObjectName(QStringLiteral("edDel"));
    connect(edEdit, &QPushButton::clicked, this, &TfrmOptionRunProgram::EditSelected);
    connect(edDel, &QPushButton::clicked, this, &TfrmOptionRunProgram::DeleteSelected);
    connect(LV, &QTreeWidget::itemDoubleClicked, this, &TfrmOptionRunProgram::EditSelected);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(edEdit);
    buttons->addWidget(edDel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LV);
    layout->addLayout(buttons);

    // The dialog works on its own copy. record is overwritten only when the dialog is accepted,
    // and the return value tells EditSelected whether to store the result.
    EditRecord = [this](int number, TProgramRec& record) {
        TfrmRegProgram dialog(number, record, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        record = dialog.Record();
        return true;
    };
    AskYesNo = [this](const QString& text, const QString& caption) {
        return QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

void TfrmOptionRunProgram::ShowRow(int row)
{
    const TProgramRec& record = Rows[size_t(row)];
    QTreeWidgetItem* item = LV->topLevelItem(row);
    item->setText(1, record.Name);
    item->setText(2, record.Path);
    item->setText(3, record.Param);
    // The flag is stored as TRUE or FALSE text in the hidden fifth column.
    item->setText(4, record.ExitAfterExecute ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

void TfrmOptionRunProgram::LoadSettings()
{
    for (int i = 0; i < ProgramCount; ++i) {
        Rows[size_t(i)] = Option.Programs[size_t(i)];
        ShowRow(i);
    }
}

void TfrmOptionRunProgram::SaveSettings()
{
    Option.Programs = Rows;
}

void TfrmOptionRunProgram::EditSelected()
{
    // indexOfTopLevelItem returns -1 when there is no current item, and the range check rejects
    // that.
    const int row = LV->indexOfTopLevelItem(LV->currentItem());
    if (row < 0 || row >= ProgramCount)
        return;
    // The record is edited as a copy so that a cancelled dialog leaves Rows untouched. row + 1 is
    // the number shown in column 0; for example, row 0 is program 1.
    TProgramRec record = Rows[size_t(row)];
    if (!EditRecord(row + 1, record))
        return;
    Rows[size_t(row)] = record;
    ShowRow(row);
}

// A registered row is cleared after the question; its number stays.
void TfrmOptionRunProgram::DeleteSelected()
{
    const int row = LV->indexOfTopLevelItem(LV->currentItem());
    // An unregistered row is skipped without asking the question.
    if (row < 0 || row >= ProgramCount || !Rows[size_t(row)].Registered())
        return;
    if (!AskYesNo(Tr("MSG_DELETE_PROGRAM").arg(Rows[size_t(row)].Name), Tr("MSG_DELETE_PROGRAM_CAPTION")))
        return;
    // The row is reset to a default-constructed record, and columns 1 to 4 are rewritten from it.
    Rows[size_t(row)] = TProgramRec{};
    ShowRow(row);
}
