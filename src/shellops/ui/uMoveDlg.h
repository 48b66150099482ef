#pragma once

#include <QDialog>

#include "platform/ui/TextBinder.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

// The choice when the destination already holds the name: replace it, take
// a new name, or stop ("移動/コピーをやめる" is chosen at first). When a folder
// holds the name it cannot be replaced, and its item is disabled.
class TfrmMove : public QDialog {
public:
    explicit TfrmMove(QWidget* parent = nullptr);

    void SetFileName(const QString& name);
    void SetFolderConflict(bool folder);
    int ItemIndex() const;  // the chosen item of rgMoveMethod, -1 for none
    void SetItemIndex(int index);

    // Shows the dialog modally: the chosen item after "実行", else -1.
    static int Ask(QWidget* parent, const QString& name, bool folder);

private:
    QLabel* Label2;
    QButtonGroup* rgMoveMethod;
    QRadioButton* Items[3];
    TTextBinder Texts;
};
