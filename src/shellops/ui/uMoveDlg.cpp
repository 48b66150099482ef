/*
 * The conflict dialog for a move or copy. Three radio buttons sit in one button group with ids 0
 * to 2, matching the Items array and the replace, rename and cancel keys. The chosen id is
 * therefore the result directly. SetFolderConflict disables the replace item. Ask fills in the
 * name and conflict kind, runs the dialog and returns the checked id, or -1 when it was not
 * accepted.
 */
#include "shellops/ui/uMoveDlg.h"
#include "shellops/ShellTexts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmMove::TfrmMove(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMove"));
    RegisterShellTexts();
    Texts.WindowTitle(this, "frmMove.Caption");
    // The fixed-size hint together with setFixedSize below keeps the dialog from being resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label1 = Texts.Text(new QLabel(this), "frmMove.Label1.Caption");
    label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("rgMoveMethod"));
    auto* boxLayout = new QVBoxLayout(box);
    rgMoveMethod = new QButtonGroup(this);
    static const char* const texts[3] = {"frmMove.rgMoveMethod.Replace", "frmMove.rgMoveMethod.Rename",
                                         "frmMove.rgMoveMethod.Cancel"};
    for (int i = 0; i < 3; ++i) {
        Items[i] = Texts.Text(new QRadioButton(box), texts[i]);
        // The id given to each button equals its array index, so checkedId and SetItemIndex use
        // the same numbering.
        rgMoveMethod->addButton(Items[i], i);
        boxLayout->addWidget(Items[i]);
    }
    auto* button1 = Texts.Text(new QPushButton(this), "frmMove.Button1.Caption");
    button1->setObjectName(QStringLiteral("Button1"));
    // The only button, and the default, so Enter accepts the current choice.
    button1->setDefault(true);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(label1);
    layout->addWidget(Label2);
    layout->addWidget(box);
    layout->addWidget(button1, 0, Qt::AlignHCenter);
    // Item 2 is checked at first, so ItemIndex is never -1 unless code unchecks it.
    SetItemIndex(2);
    // Fixed at the size hint, but never smaller than 296 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(296, 200)));
}

void TfrmMove::SetFileName(const QString& name)
{
    Label2->setText(name);
}

void TfrmMove::SetFolderConflict(bool folder)
{
    Items[0]->setEnabled(!folder);
    // Replace is disabled, and a choice already on it falls back to item 2. Passing false
    // re-enables it without changing the choice.
    if (folder && ItemIndex() == 0)
        SetItemIndex(2);
}

int TfrmMove::ItemIndex() const
{
    return rgMoveMethod->checkedId();
}

void TfrmMove::SetItemIndex(int index)
{
    // An index outside 0 to 2 is ignored; checking a button in the exclusive group unchecks the
    // others.
    if (index >= 0 && index < 3)
        Items[index]->setChecked(true);
}

int TfrmMove::Ask(QWidget* parent, const QString& name, bool folder)
{
    TfrmMove dialog(parent);
    dialog.SetFileName(name);
    dialog.SetFolderConflict(folder);
    // The title bar's close rejects the dialog, which gives -1 like a cancel.
    return dialog.exec() == QDialog::Accepted ? dialog.ItemIndex() : -1;
}
