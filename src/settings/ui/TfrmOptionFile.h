/*
 * Declares the file-operation page, which maps two check boxes to the move and delete confirmation
 * options.
 */
#pragma once

#include "settings/ui/TfrmOptions.h"

class QCheckBox;

// The file-operation page: the two confirmations.
class TfrmOptionFile : public TfrmOptions {
public:
    TfrmOptionFile(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionFile.Caption"; }

private:
    QCheckBox *chkConfirmMove, *chkConfirmDelete;
};
