#pragma once

#include "settings/ui/TfrmAssignPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

// The key page: key texts per function, composed from a key name and the
// three modifier boxes.
class TfrmOptionKey : public TfrmAssignPage {
public:
    TfrmOptionKey(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionKey.Caption"; }

private:
    void ItemChosen() override;
    void Compose();
    void Decompose(const QString& text);

    QListWidget* lbShortcut;
    QComboBox* edHotKey;
    QCheckBox *chkCtrl, *chkAlt, *chkShift;
    QLabel* lbHotKeyState;
};
