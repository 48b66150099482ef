/*
 * A read-only properties dialog: one form row per TPropertyRow from ReadFileProperties(path),
 * followed by the caller's extra rows. Values are plain, mouse-selectable labels, and a single OK
 * button closes the dialog.
 */
#include "shellops/ui/uPropertiesDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "shellops/FileProperties.h"
#include "shellops/ShellTexts.h"
#include "platform/Lang.h"

TfrmProperties::TfrmProperties(const QString& path, QWidget* parent, const QList<TPropertyRow>& more)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProperties"));
    RegisterShellTexts();
    // The translated caption takes the file name as its argument.
    setWindowTitle(Tr("frmProperties.Caption").arg(QFileInfo(path).fileName()));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The file's own rows come first and the extra rows after, in list order.
    for (const TPropertyRow& row : ReadFileProperties(path) + more) {
        auto* value = new QLabel(row.Value, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Plain text, so a value containing markup is shown literally.
        value->setTextFormat(Qt::PlainText);
        form->addRow(row.Label + QLatin1Char(':'), value);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
