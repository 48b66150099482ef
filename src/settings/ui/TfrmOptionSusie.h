#pragma once

#include <functional>

#include "settings/ui/TfrmOptions.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TSPIs;

// The plug-in page: the plug-in folder, a tick for each plug-in loaded at
// start (unticked ones are stored in DisableSPIs), and a plug-in's own
// version box and settings dialog. Folder and ticks apply at the next start.
class TfrmOptionSusie : public TfrmOptions {
public:
    // plugins: the collection loaded at start; may be null (none loaded).
    TfrmOptionSusie(TOption& option, QWidget* parent, TSPIs* plugins);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionSusie.Caption"; }

    // The item text: "name.spi (*.a,*.b)", a filter with a blank, a comma or
    // a double quote in double quotes.
    static QString ItemText(const QString& fileName, const QStringList& filters);

    QLineEdit* edSPIDir;
    QPushButton* btnSelectSPIDir;
    QListWidget* SPIList;
    QPushButton* btnSPIVer;
    QPushButton* btnSPISetup;

    // The error box (text, caption); tests replace it.
    std::function<void(const QString& text, const QString& caption)> ShowError;

    // Runs the selected plug-in's dialog (0: version, 1: settings).
    void ShowPluginDialog(int function);

private:
    TSPIs* Plugins;
};
