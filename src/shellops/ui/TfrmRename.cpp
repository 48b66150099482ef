/*
 * A modal rename dialog: the name sits in a line edit with its stem selected, and a reason label
 * starts hidden below it. OK does not close the dialog directly. accept hands the edited name to
 * the rename function and closes only when that returns an empty string. Any other answer is shown
 * as the reason and the stem is selected again for another try. Ask builds the dialog on the stack
 * and runs it modally.
 */
#include "shellops/ui/TfrmRename.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shellops/FileRename.h"
#include "shellops/RenameTexts.h"

TfrmRename::TfrmRename(QWidget* parent, const QString& name, TRenameFunc rename)
    : QDialog(parent)
    , Rename(std::move(rename))
{
    setObjectName(QStringLiteral("frmRename"));
    // Registered before the Texts lookups below, which use the frmRename keys.
    RegisterRenameTexts();
    Texts.WindowTitle(this, "frmRename.Caption");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = Texts.Text(new QLabel(this), "frmRename.Label1.Caption");
    edName = new QLineEdit(name, this);
    edName->setObjectName(QStringLiteral("edName"));
    label->setBuddy(edName);
    // Only the stem is selected, so typing replaces the name and keeps the extension the header
    // describes.
    edName->setSelection(0, NameStemLength(name));
    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setWordWrap(true);
    lblReason->setStyleSheet(QStringLiteral("color: #c01c28"));
    lblReason->hide();
    // A new name clears the old reason.
    connect(edName, &QLineEdit::textEdited, lblReason, &QLabel::hide);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Texts.Text(buttons->button(QDialogButtonBox::Ok), "frmRename.btnOK.Caption");
    Texts.Text(buttons->button(QDialogButtonBox::Cancel), "frmRename.btnCancel.Caption");
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmRename::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edName);
    layout->addWidget(lblReason);
    layout->addWidget(buttons);
    // At least 360 wide, with the height from the layout's size hint.
    resize(sizeHint().expandedTo(QSize(360, 0)));
}

QString TfrmRename::NewName() const
{
    return edName->text();
}

QString TfrmRename::Reason() const
{
    // textEdited hides the label without clearing its text, so after any edit this returns empty
    // even though the old text is still stored.
    return lblReason->isHidden() ? QString() : lblReason->text();
}

void TfrmRename::accept()
{
    // With no rename function the empty answer counts as done, and OK simply closes the dialog.
    const QString reason = Rename ? Rename(NewName()) : QString();
    if (reason.isEmpty()) {
        QDialog::accept();
        return;
    }
    lblReason->setText(reason);
    lblReason->show();
    // The dialog stays open: focus and the stem selection return to the edit box, measured on the
    // name just refused, so the user can retype at once.
    edName->setFocus();
    edName->setSelection(0, NameStemLength(NewName()));
}

bool TfrmRename::Ask(QWidget* parent, const QString& name, TRenameFunc rename)
{
    TfrmRename dialog(parent, name, std::move(rename));
    // True only after accept got an empty answer; Cancel or closing the window gives false.
    return dialog.exec() == QDialog::Accepted;
}
