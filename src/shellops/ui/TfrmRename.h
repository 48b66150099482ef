#pragma once

#include <QDialog>
#include <functional>

#include "platform/ui/TextBinder.h"

class QLabel;
class QLineEdit;

// "ファイル名の変更": the file's name in an edit box, selected up to its
// extension. OK hands the name to the rename, which answers with the reason
// of a refusal; the dialog then shows that reason and stays open, and closes
// only once the rename is done (or nothing was to be done).
class TfrmRename : public QDialog {
public:
    // rename: the new name to the rename; empty when done, else the reason.
    using TRenameFunc = std::function<QString(const QString& newName)>;

    TfrmRename(QWidget* parent, const QString& name, TRenameFunc rename);

    QString NewName() const;
    QString Reason() const;  // the refusal on show, empty for none

    // Shows the dialog modally; true when the rename was done.
    static bool Ask(QWidget* parent, const QString& name, TRenameFunc rename);

    void accept() override;

private:
    QLineEdit* edName;
    QLabel* lblReason;
    TRenameFunc Rename;
    TTextBinder Texts;
};
