/*
 * Builds the plug-in page of the options dialog: a folder field with a folder chooser, a checkable
 * list with one item per plug-in of the collection passed in, and buttons that open the selected
 * plug-in's version box or settings dialog. LoadSettings fills the field and the list from Option,
 * ticking each plug-in whose file name is not in DisableSPIs. SaveSettings writes the folder back
 * and rebuilds DisableSPIs from the unticked items. Each item carries the plug-in's bare file name
 * and its index in the collection as item data, so saving and the plug-in dialogs never parse the
 * shown text.
 */
#include "settings/ui/TfrmOptionSusie.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "decode/SPIs.h"
#include "settings/OptionTexts.h"
#include "settings/uOption.h"

namespace {

// Item data roles: NameRole holds the file name without folder, the form DisableSPIs stores;
// IndexRole holds the plug-in's position in Plugins, read back by ShowPluginDialog.
constexpr int NameRole = Qt::UserRole;
constexpr int IndexRole = Qt::UserRole + 1;

// Everything after the last slash, or the whole path when it has none, since lastIndexOf then
// gives -1 and mid starts at 0: "/opt/x/a.spi" gives "a.spi".
QString FileNameOnly(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

TfrmOptionSusie::TfrmOptionSusie(TOption& option, QWidget* parent, TSPIs* plugins)
    : TfrmOptions(option, parent), Plugins(plugins)
{
    RegisterOptionTexts();
    setObjectName(QStringLiteral("frmOptionSusie"));
    edSPIDir = new QLineEdit(this);
    edSPIDir->setObjectName(QStringLiteral("edSPIDir"));
    btnSelectSPIDir = new QPushButton(QStringLiteral("..."), this);
    btnSelectSPIDir->setObjectName(QStringLiteral("btnSelectSPIDir"));
    SPIList = new QListWidget(this);
    SPIList->setObjectName(QStringLiteral("SPIList"));
    btnSPIVer = Texts.Text(new QPushButton(this), "frmOptionSusie.btnSPIVer.Caption");
    btnSPIVer->setObjectName(QStringLiteral("btnSPIVer"));
    btnSPISetup = Texts.Text(new QPushButton(this), "frmOptionSusie.btnSPISetup.Caption");
    btnSPISetup->setObjectName(QStringLiteral("btnSPISetup"));

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(Texts.Text(new QLabel(this), "frmOptionSusie.lblSPIDir.Caption"));
    folderRow->addWidget(edSPIDir, 1);
    folderRow->addWidget(btnSelectSPIDir);
    auto* group = Texts.Title(new QGroupBox(this), "frmOptionSusie.grpPlugins.Caption");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(Texts.Text(new QLabel(group), "frmOptionSusie.lblPlugins.Caption"));
    groupLayout->addWidget(SPIList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Texts.Text(new QLabel(group), "frmOptionSusie.lblRestart.Caption"));
    buttons->addStretch();
    buttons->addWidget(btnSPIVer);
    buttons->addWidget(btnSPISetup);
    groupLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(group, 1);

    // A cancelled folder dialog returns an empty string, and the field keeps its text.
    connect(btnSelectSPIDir, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, Tr("frmOptionSusie.SelectFolder"));
        if (!folder.isEmpty())
            edSPIDir->setText(folder);
    });
    // The argument picks the plug-in's dialog: 0 the version box, 1 the settings dialog.
    connect(btnSPIVer, &QPushButton::clicked, this, [this] { ShowPluginDialog(0); });
    connect(btnSPISetup, &QPushButton::clicked, this, [this] { ShowPluginDialog(1); });
    // The default error box; tests assign their own ShowError after construction.
    ShowError = [this](const QString& text, const QString& caption) { QMessageBox::critical(this, caption, text); };
}

// A quoted filter keeps its blank or comma from being read as a separator: "a.spi" with filters
// *.png and "my *.x" gives a.spi (*.png,"my *.x"); no filters give "a.spi ()".
QString TfrmOptionSusie::ItemText(const QString& fileName, const QStringList& filters)
{
    QStringList shown;
    for (const QString& filter : filters) {
        const bool quote = filter.contains(QLatin1Char(' ')) || filter.contains(QLatin1Char(','))
            || filter.contains(QLatin1Char('"'));
        shown << (quote ? QLatin1Char('"') + filter + QLatin1Char('"') : filter);
    }
    return fileName + QStringLiteral(" (") + shown.join(QLatin1Char(',')) + QLatin1Char(')');
}

void TfrmOptionSusie::LoadSettings()
{
    edSPIDir->setText(Option.SPIDir);
    // Clearing first makes a second LoadSettings rebuild the list instead of appending to it.
    SPIList->clear();
    // A null Plugins gives an empty list; the check comes first in the condition, so Count is
    // never called on null.
    for (int i = 0; Plugins && i < Plugins->Count(); ++i) {
        const TSPI* spi = Plugins->Items(i);
        const QString name = FileNameOnly(spi->FileName());
        auto* item = new QListWidgetItem(ItemText(name, spi->ExtensionFilters()), SPIList);
        // The name is kept whole: a name holding " (" would be cut if it
        // were taken back from the item's text.
        item->setData(NameRole, name);
        item->setData(IndexRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A plug-in is unticked only when its name is in DisableSPIs, compared without regard to
        // case, so a plug-in that is not listed there starts ticked.
        item->setCheckState(Option.DisableSPIs.contains(name, Qt::CaseInsensitive) ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmOptionSusie::SaveSettings()
{
    Option.SPIDir = edSPIDir->text();
    // DisableSPIs is rebuilt from the list alone, so after saving it holds only names of plug-ins
    // in the collection.
    Option.DisableSPIs.clear();
    for (int i = 0; i < SPIList->count(); ++i) {
        // Any state other than Checked counts as disabled.
        if (SPIList->item(i)->checkState() != Qt::Checked)
            Option.DisableSPIs << SPIList->item(i)->data(NameRole).toString();
    }
}

// The row's own plug-in of the collection: looking it up by the stored
// folder would find nothing whenever the folder is empty (the default
// folders) or was changed in this dialog.
void TfrmOptionSusie::ShowPluginDialog(int function)
{
    // Nothing happens without a selected item or a collection, and an index outside the collection
    // is ignored as well.
    QListWidgetItem* item = SPIList->currentItem();
    if (!item || !Plugins)
        return;
    const int index = item->data(IndexRole).toInt();
    if (index < 0 || index >= Plugins->Count())
        return;
    try {
        // The page's native window handle is passed to the plug-in as the parent of its dialog.
        Plugins->Items(index)->ConfigurationDlg(reinterpret_cast<void*>(winId()), function);
    } catch (const std::exception&) {
        // An exception from the plug-in call becomes the matching version or settings message
        // rather than leaving the dialog.
        ShowError(Tr(function == 0 ? "MSG_NO_PLUGIN_VERSION" : "MSG_NO_PLUGIN_SETUP"), Tr("ERROR"));
    }
}
