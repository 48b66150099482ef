#pragma once

#include <QDialog>
#include <functional>

#include "platform/ui/TextBinder.h"
#include "settings/ToolbarLayout.h"

class QAction;
class QCheckBox;
class QListWidget;
class QPushButton;

// The toolbar customizer: the commands the toolbar may hold on the left,
// the toolbar's items in order on the right, buttons to add, remove and
// move them and to go back to the default layout, and the three bars'
// visibility.
class TfrmCustomizeToolBar : public QDialog {
public:
    // command: the main window's action of a name (its caption and icon).
    TfrmCustomizeToolBar(const TToolbarLayout& layout, std::function<QAction*(const QString&)> command,
                         QWidget* parent = nullptr);

    TToolbarLayout Layout() const;

    QListWidget* lbAvailable;
    QListWidget* lbItems;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnReset;
    QCheckBox* chkToolBar;
    QCheckBox* chkMenuBar;
    QCheckBox* chkPositionBar;

private:
    void Fill(const QStringList& items);
    void AddItem();
    void RemoveItem();
    void MoveItem(int by);

    std::function<QAction*(const QString&)> Command;
    TTextBinder Texts;
};
