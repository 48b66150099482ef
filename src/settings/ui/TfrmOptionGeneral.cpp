/*
 * Builds the general options page from two group boxes. The first holds the start folder: a pair
 * of radio buttons and a path field with a browse button. The second holds the start-up choices,
 * including a width and height pair that is enabled only while the window-size box is ticked.
 * LoadSettings copies TOption values into the member widgets that the constructor creates, and
 * SaveSettings writes them back. EditSize is not involved; EnableSize keeps the size fields'
 * enabled state in step with the check box, both when it is clicked and after loading.
 */
#include "settings/ui/TfrmOptionGeneral.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "settings/uOption.h"

TfrmOptionGeneral::TfrmOptionGeneral(TOption& option, QWidget* parent) : TfrmOptions(option, parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* folder = Texts.Title(new QGroupBox(this), "frmOptionGeneral.grpStartFolder.Caption");
    auto* folderBox = new QVBoxLayout(folder);
    rbOpenLastFolder = Texts.Text(new QRadioButton(folder), "frmOptionGeneral.rbOpenLastFolder.Caption");
    rbOpenLastFolder->setObjectName(QStringLiteral("rbOpenLastFolder"));
    rbOpenSelectedFolder = Texts.Text(new QRadioButton(folder), "frmOptionGeneral.rbOpenSelectedFolder.Caption");
    rbOpenSelectedFolder->setObjectName(QStringLiteral("rbOpenSelectedFolder"));
    folderBox->addWidget(rbOpenLastFolder);
    folderBox->addWidget(rbOpenSelectedFolder);
    auto* folderRow = new QHBoxLayout;
    edStartFolder = new QLineEdit(folder);
    edStartFolder->setObjectName(QStringLiteral("edStartFolder"));
    folderRow->addWidget(edStartFolder, 1);
    auto* browse = Texts.Text(new QPushButton(folder), "frmOptionGeneral.btnBrowse.Caption");
    browse->setObjectName(QStringLiteral("btnBrowse"));
    // The directory dialog returns an empty string when it is cancelled, so the field keeps its
    // old text in that case.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, Tr("frmOptionGeneral.FolderTitle"));
        if (!chosen.isEmpty())
            edStartFolder->setText(chosen);
    });
    folderRow->addWidget(browse);
    folderBox->addLayout(folderRow);
    layout->addWidget(folder);

    auto* start = Texts.Title(new QGroupBox(this), "frmOptionGeneral.grpStartUp.Caption");
    auto* startBox = new QVBoxLayout(start);
    chkOpenLastFile = Texts.Text(new QCheckBox(start), "frmOptionGeneral.chkOpenLastFile.Caption");
    chkOpenLastFile->setObjectName(QStringLiteral("chkOpenLastFile"));
    startBox->addWidget(chkOpenLastFile);
    startBox->addWidget(Texts.Text(new QLabel(start), "frmOptionGeneral.lblOpenLastFileNote.Caption"));
    chkMultiProcess = Texts.Text(new QCheckBox(start), "frmOptionGeneral.chkMultiProcess.Caption");
    chkMultiProcess->setObjectName(QStringLiteral("chkMultiProcess"));
    startBox->addWidget(chkMultiProcess);
    chkSpecifyWindowSize = Texts.Text(new QCheckBox(start), "frmOptionGeneral.chkSpecifyWindowSize.Caption");
    chkSpecifyWindowSize->setObjectName(QStringLiteral("chkSpecifyWindowSize"));
    // clicked fires only when the user clicks, never on setChecked, so LoadSettings has to call
    // EnableSize itself.
    connect(chkSpecifyWindowSize, &QCheckBox::clicked, this, [this] { EnableSize(); });
    startBox->addWidget(chkSpecifyWindowSize);
    auto size = [&](const char* object) {
        auto* field = new QSpinBox(start);
        field->setObjectName(QLatin1String(object));
        // The full int range lets any stored width or height load without being clamped. A
        // QSpinBox's default range of 0 to 99 would otherwise clamp a stored 1024 to 99 and save
        // that back.
        field->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        return field;
    };
    chkSizeW = size("chkSizeW");
    chkSizeH = size("chkSizeH");
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(Texts.Text(new QLabel(start), "frmOptionGeneral.lblWidth.Caption"));
    sizeRow->addWidget(chkSizeW);
    sizeRow->addWidget(Texts.Text(new QLabel(start), "frmOptionGeneral.lblBy.Caption"));
    sizeRow->addWidget(Texts.Text(new QLabel(start), "frmOptionGeneral.lblHeight.Caption"));
    sizeRow->addWidget(chkSizeH);
    sizeRow->addStretch();
    startBox->addLayout(sizeRow);
    layout->addWidget(start);
    layout->addStretch();
}

void TfrmOptionGeneral::EnableSize()
{
    chkSizeW->setEnabled(chkSpecifyWindowSize->isChecked());
    chkSizeH->setEnabled(chkSpecifyWindowSize->isChecked());
}

void TfrmOptionGeneral::LoadSettings()
{
    chkMultiProcess->setChecked(Option.MultiProcess);
    chkOpenLastFile->setChecked(Option.OpenLastFile);
    rbOpenLastFolder->setChecked(Option.OpenLastFolder);
    // Both buttons are set explicitly. Because they share the group box they are auto-exclusive,
    // so setting one false alone would leave neither checked.
    rbOpenSelectedFolder->setChecked(!Option.OpenLastFolder);
    edStartFolder->setText(Option.StartFolder);
    chkSpecifyWindowSize->setChecked(Option.SpecifyWindowSize);
    // This call runs after setChecked, because setChecked does not emit clicked and the spin boxes
    // would otherwise keep a stale enabled state.
    EnableSize();
    chkSizeW->setValue(Option.SpecifiedWidth);
    chkSizeH->setValue(Option.SpecifiedHeight);
}

void TfrmOptionGeneral::SaveSettings()
{
    Option.OpenLastFile = chkOpenLastFile->isChecked();
    Option.MultiProcess = chkMultiProcess->isChecked();
    // Only the first radio button is read on save, since the second is always its complement.
    Option.OpenLastFolder = rbOpenLastFolder->isChecked();
    Option.StartFolder = edStartFolder->text();
    Option.SpecifyWindowSize = chkSpecifyWindowSize->isChecked();
    Option.SpecifiedWidth = chkSizeW->value();
    Option.SpecifiedHeight = chkSizeH->value();
}
