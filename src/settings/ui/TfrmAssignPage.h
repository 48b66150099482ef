#pragma once

#include <QStringList>
#include <vector>

#include "settings/TAssignmentList.h"
#include "settings/ui/TfrmOptions.h"

class QListWidget;
class QTreeWidget;

// What the mouse and key pages share: the function list with each row's
// working assignments, the list box of the selected row and the two buttons.
class TfrmAssignPage : public TfrmOptions {
public:
    TfrmAssignPage(TOption& option, QWidget* parent);

protected:
    // Sets up the list view; the page adds its own controls below.
    void BuildList(QListWidget* listBox, const char* currentName, const char* currentLabelName);
    // The text a row's assignment column and the list box show for an item.
    virtual QString Shown(const QString& item) const { return item; }
    // The list box's selection changed (or a row was selected).
    virtual void ItemChosen() = 0;
    void Assign(const QString& item);
    // False when nothing was selected in the list box.
    bool DeleteChosen();
    void FillRows(const std::vector<QStringList>& rows);
    void RowSelected();
    void ShowRow(int row);
    int ChosenItem() const;
    void ShowError(const char* name);

    QTreeWidget* LV;
    QListWidget* List = nullptr;
    std::vector<TAssignmentList> Rows;
};
