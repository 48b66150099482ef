#pragma once

#include <QDialog>
#include <functional>

#include "platform/ui/TextBinder.h"
#include "settings/TProgramRec.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

// Edits one external program: its name, the program (an executable file or
// a desktop entry), the parameter text and whether the viewer ends after
// starting it. Confirming checks the record (CheckRegistration) and keeps
// the dialog open with a message when it cannot be stored.
class TfrmRegProgram : public QDialog {
public:
    // number: 1 to 10, shown in the caption.
    TfrmRegProgram(int number, const TProgramRec& record, QWidget* parent = nullptr);

    TProgramRec Record() const;

    QLineEdit* edName;
    QLineEdit* edExe;
    QLineEdit* edParam;
    QCheckBox* chkExitAfterExecute;
    QPushButton* btnSelectExe;
    QPushButton* btnOk;

    // The warning box (text, caption); tests replace it.
    std::function<void(const QString& text, const QString& caption)> ShowWarning;

    void accept() override;

private:
    void btnSelectExeClick();

    TTextBinder Texts;
};
