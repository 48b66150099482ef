/*
 * Implements the dialog that edits one external-program record. The constructor fills the name,
 * program, parameter and exit check box from the record passed in and lays them out above OK and
 * Cancel. Record reads the current fields back into a TProgramRec. Confirming runs
 * CheckRegistration on that record: a failed check shows a warning and keeps the dialog open, and
 * a passing one writes the name and parameter back into their fields before closing, so Record
 * afterwards returns the checked values. The program button opens a file chooser for executables
 * and desktop entries.
 */
#include "settings/ui/TfrmRegProgram.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/ProgramRegistration.h"
#include "settings/ProgramTexts.h"

TfrmRegProgram::TfrmRegProgram(int number, const TProgramRec& record, QWidget* parent) : QDialog(parent)
{
    RegisterProgramTexts();
    setObjectName(QStringLiteral("frmRegProgram"));
    // Bound through Texts.Add, so the number is filled into the caption's %1 each time the binder
    // applies its texts.
    Texts.Add([this, number] { setWindowTitle(Tr("frmRegProgram.Caption").arg(number)); });

    edName = new QLineEdit(record.Name, this);
    edName->setObjectName(QStringLiteral("edName"));
    edExe = new QLineEdit(record.Path, this);
    edExe->setObjectName(QStringLiteral("edExe"));
    btnSelectExe = new QPushButton(QStringLiteral("..."), this);
    btnSelectExe->setObjectName(QStringLiteral("btnSelectExe"));
    connect(btnSelectExe, &QPushButton::clicked, this, &TfrmRegProgram::btnSelectExeClick);
    edParam = new QLineEdit(record.Param, this);
    edParam->setObjectName(QStringLiteral("edParam"));
    chkExitAfterExecute = Texts.Text(new QCheckBox(this), "frmRegProgram.chkExitAfterExecute.Caption");
    chkExitAfterExecute->setObjectName(QStringLiteral("chkExitAfterExecute"));
    chkExitAfterExecute->setChecked(record.ExitAfterExecute);

    auto* group = Texts.Title(new QGroupBox(this), "frmRegProgram.grpInfo.Caption");
    auto* form = new QFormLayout(group);
    auto* exeRow = new QHBoxLayout;
    exeRow->addWidget(edExe, 1);
    exeRow->addWidget(btnSelectExe);
    form->addRow(Texts.Text(new QLabel(group), "frmRegProgram.lblName.Caption"), edName);
    form->addRow(Texts.Text(new QLabel(group), "frmRegProgram.lblExe.Caption"), exeRow);
    form->addRow(Texts.Text(new QLabel(group), "frmRegProgram.lblParam.Caption"), edParam);
    form->addRow(chkExitAfterExecute);

    auto* buttons = new QDialogButtonBox(this);
    btnOk = Texts.Text(buttons->addButton(QString(), QDialogButtonBox::AcceptRole), "frmRegProgram.btnOk.Caption");
    btnOk->setDefault(true);
    Texts.Text(buttons->addButton(QString(), QDialogButtonBox::RejectRole), "frmRegProgram.btnCancel.Caption");
    // Accepted goes to this class's accept, which may refuse to close; rejected closes at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmRegProgram::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    // At least 420 pixels wide, as tall as the layout asks.
    resize(sizeHint().expandedTo(QSize(420, 0)));

    // The default warning box; tests replace it after construction.
    ShowWarning = [this](const QString& text, const QString& caption) {
        QMessageBox::warning(this, caption, text);
    };
}

TProgramRec TfrmRegProgram::Record() const
{
    return TProgramRec{edName->text(), edExe->text(), edParam->text(), chkExitAfterExecute->isChecked()};
}

void TfrmRegProgram::accept()
{
    // The check works on this copy, and its result alone decides whether the dialog closes.
    TProgramRec record = Record();
    switch (CheckRegistration(record)) {
    case TRegistrationCheck::NoProgram:
        ShowWarning(Tr("MSG_NO_EXE"), Tr("ERROR"));
        return;
    case TRegistrationCheck::AngleInPath:
        ShowWarning(Tr("MSG_ANGLE_IN_PATH"), Tr("ERROR"));
        return;
    case TRegistrationCheck::AngleInParam:
        ShowWarning(Tr("MSG_ANGLE_IN_PARAM"), Tr("ERROR"));
        return;
    case TRegistrationCheck::Ok:
        break;
    }
    // Name and Param are taken from the record after the check, so any change CheckRegistration
    // makes to them is what the fields and Record show.
    edName->setText(record.Name);
    edParam->setText(record.Param);
    QDialog::accept();
}

// Executable files, starting in the folder of the program chosen so far,
// else in the home folder.
void TfrmRegProgram::btnSelectExeClick()
{
    // A relative program text is resolved by QFileInfo against the working folder; an empty text
    // or a folder that does not exist falls back to home.
    const QFileInfo current(edExe->text());
    const QString start = !edExe->text().isEmpty() && current.absoluteDir().exists() ? current.absolutePath()
                                                                                     : QDir::homePath();
    QFileDialog dialog(this, QString(), start);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Folders and executable files are listed, without . and ..; the two name filters switch
    // between all files and .desktop files.
    dialog.setFilter(QDir::AllDirs | QDir::Executable | QDir::Files | QDir::NoDotAndDotDot);
    dialog.setNameFilters({Tr("MSG_PROGRAM_FILTER") + QStringLiteral(" (*)"),
                           Tr("MSG_DESKTOP_ENTRY_FILTER") + QStringLiteral(" (*.desktop)")});
    // Cancel or an empty selection leaves both fields as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    edExe->setText(path);
    // The file name becomes the program name only when none was entered: choosing /usr/bin/viewer
    // with an empty name sets it to "viewer".
    if (edName->text().isEmpty())
        edName->setText(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}
