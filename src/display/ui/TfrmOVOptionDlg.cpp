/*
 * Builds a fixed-size dialog with two spin boxes for the overview's width and height and OK and
 * Cancel buttons wired to accept and reject. The caller sets edW and edH before exec() and reads
 * them after an accept.
 */
#include "display/ui/TfrmOVOptionDlg.h"
#include "display/OverviewTexts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* SizeEdit(const char* name, int value, QWidget* parent)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QLatin1String(name));
    // Both edits share one range, so QSpinBox clamps any value set outside it to the nearest
    // bound: 1000 shows as 500, and 10 shows as 30.
    edit->setRange(TfrmOVOptionDlg::Smallest, TfrmOVOptionDlg::Largest);
    edit->setValue(value);
    return edit;
}

} // namespace

TfrmOVOptionDlg::TfrmOVOptionDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOVOptionDlg"));
    RegisterOverviewTexts();
    Texts.WindowTitle(this, "frmOVOptionDlg.Caption");
    setFixedSize(323, 166);

    auto* group = Texts.Title(new QGroupBox(this), "frmOVOptionDlg.grpSize.Caption");
    // 120 and 90 are only starting values. The overview overwrites both with its stored size
    // before showing the dialog.
    edW = SizeEdit("edW", 120, group);
    edH = SizeEdit("edH", 90, group);
    auto* sizes = new QHBoxLayout(group);
    sizes->addWidget(edW);
    sizes->addWidget(new QLabel(QStringLiteral("x"), group));
    sizes->addWidget(edH);
    sizes->addStretch();

    auto* ok = Texts.Text(new QPushButton(this), "frmOVOptionDlg.btnOk.Caption");
    // As the default button, OK is what Enter presses.
    ok->setDefault(true);
    auto* cancel = Texts.Text(new QPushButton(this), "frmOVOptionDlg.btnCancel.Caption");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(buttons);
}
