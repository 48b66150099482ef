#include "shellops/ui/uMoveDlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmMove::TfrmMove(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMove"));
    setWindowTitle(QStringLiteral("処理の選択"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label1 = new QLabel(QStringLiteral("移動/コピー先に同じ名前のファイルが存在します"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("rgMoveMethod"));
    auto* boxLayout = new QVBoxLayout(box);
    rgMoveMethod = new QButtonGroup(this);
    const char* texts[3] = {"移動/コピー先のファイルを置き換える", "自動的に新しい名前を付けて移動/コピー",
                            "移動/コピーをやめる"};
    for (int i = 0; i < 3; ++i) {
        Items[i] = new QRadioButton(QString::fromUtf8(texts[i]), box);
        rgMoveMethod->addButton(Items[i], i);
        boxLayout->addWidget(Items[i]);
    }
    auto* button1 = new QPushButton(QStringLiteral("実行"), this);
    button1->setObjectName(QStringLiteral("Button1"));
    button1->setDefault(true);
    connect(button1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(label1);
    layout->addWidget(Label2);
    layout->addWidget(box);
    layout->addWidget(button1, 0, Qt::AlignHCenter);
    SetItemIndex(2);
    setFixedSize(sizeHint().expandedTo(QSize(296, 200)));
}

void TfrmMove::SetFileName(const QString& name)
{
    Label2->setText(name);
}

void TfrmMove::SetFolderConflict(bool folder)
{
    Items[0]->setEnabled(!folder);
    if (folder && ItemIndex() == 0)
        SetItemIndex(2);
}

int TfrmMove::ItemIndex() const
{
    return rgMoveMethod->checkedId();
}

void TfrmMove::SetItemIndex(int index)
{
    if (index >= 0 && index < 3)
        Items[index]->setChecked(true);
}

int TfrmMove::Ask(QWidget* parent, const QString& name, bool folder)
{
    TfrmMove dialog(parent);
    dialog.SetFileName(name);
    dialog.SetFolderConflict(folder);
    return dialog.exec() == QDialog::Accepted ? dialog.ItemIndex() : -1;
}
