#pragma once

#include <array>
#include <functional>

#include "settings/TProgramRec.h"
#include "settings/ui/TfrmOptions.h"

class QPushButton;
class QTreeWidget;

// The external programs page: the ten records in a list of ten numbered
// rows, edited in the registration dialog and cleared after a question.
// The edits live in the rows until the options dialog is confirmed.
class TfrmOptionRunProgram : public TfrmOptions {
public:
    TfrmOptionRunProgram(TOption& option, QWidget* parent);
    void LoadSettings() override;
    void SaveSettings() override;
    const char* CaptionName() const override { return "frmOptionRunProgram.Caption"; }

    QTreeWidget* LV;
    QPushButton* edEdit;
    QPushButton* edDel;

    // The registration dialog for program number (1 to 10); true when it
    // was confirmed. Tests replace it, and the question box.
    std::function<bool(int number, TProgramRec& record)> EditRecord;
    std::function<bool(const QString& text, const QString& caption)> AskYesNo;

    void EditSelected();
    void DeleteSelected();

private:
    void ShowRow(int row);

    std::array<TProgramRec, ProgramCount> Rows;
};
