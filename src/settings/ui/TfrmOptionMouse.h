#pragma once

#include "settings/ui/TfrmAssignPage.h"

class QComboBox;
class QListWidget;

// The mouse page: gestures per function, by their display names.
class TfrmOptionMouse : public TfrmAssignPage {
public:
    TfrmOptionMouse(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionMouse.Caption"; }

private:
    QString Shown(const QString& item) const override;
    void ItemChosen() override;

    QListWidget* lbMouse;
    QComboBox* cmb;
};
