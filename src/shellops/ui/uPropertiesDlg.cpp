#include "shellops/ui/uPropertiesDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shellops/FileProperties.h"

TfrmProperties::TfrmProperties(const QString& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" のプロパティ"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const TPropertyRow& row : ReadFileProperties(path)) {
        auto* value = new QLabel(row.Value, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setTextFormat(Qt::PlainText);
        form->addRow(row.Label + QLatin1Char(':'), value);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
