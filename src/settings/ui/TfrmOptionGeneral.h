/*
 * Declares the general page: the start-folder radio pair and path field, three start-up check
 * boxes, and the two size spin boxes that EnableSize enables or disables.
 */
#pragma once

#include "settings/ui/TfrmOptions.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The general page: the start folder and the start-up choices.
class TfrmOptionGeneral : public TfrmOptions {
public:
    TfrmOptionGeneral(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionGeneral.Caption"; }

private:
    void EnableSize();

    QRadioButton *rbOpenLastFolder, *rbOpenSelectedFolder;
    QLineEdit* edStartFolder;
    QCheckBox *chkOpenLastFile, *chkMultiProcess, *chkSpecifyWindowSize;
    QSpinBox *chkSizeW, *chkSizeH;
};
