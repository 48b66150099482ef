/*
 * Builds the file-operation page as two stacked check boxes. LoadSettings copies
 * Option.ConfirmMove and Option.ConfirmDelete into them, and SaveSettings copies their state back.
 */
#include "settings/ui/TfrmOptionFile.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "settings/uOption.h"

TfrmOptionFile::TfrmOptionFile(TOption& option, QWidget* parent) : TfrmOptions(option, parent)
{
    auto* layout = new QVBoxLayout(this);
    chkConfirmMove = Texts.Text(new QCheckBox(this), "frmOptionFile.chkConfirmMove.Caption");
    // Object names let the boxes be found by name, for example with findChild.
    chkConfirmMove->setObjectName(QStringLiteral("chkConfirmMove"));
    chkConfirmDelete = Texts.Text(new QCheckBox(this), "frmOptionFile.chkConfirmDelete.Caption");
    chkConfirmDelete->setObjectName(QStringLiteral("chkConfirmDelete"));
    layout->addWidget(chkConfirmMove);
    layout->addWidget(chkConfirmDelete);
    // The stretch keeps both boxes at the top of the page.
    layout->addStretch();
}

void TfrmOptionFile::LoadSettings()
{
    chkConfirmDelete->setChecked(Option.ConfirmDelete);
    chkConfirmMove->setChecked(Option.ConfirmMove);
}

void TfrmOptionFile::SaveSettings()
{
    Option.ConfirmDelete = chkConfirmDelete->isChecked();
    Option.ConfirmMove = chkConfirmMove->isChecked();
}
