#pragma once

#include <QString>
#include <QStringList>

// One function's working list of assignments on the mouse or key page.
class TAssignmentList {
public:
    explicit TAssignmentList(QStringList items = {}) : Items(std::move(items)) {}
    const QStringList& List() const { return Items; }
    // Adds at the end; false for an empty text, one with the separator, or
    // one the list holds already.
    bool Add(const QString& item);
    // Removes the item at index; the index to select next (the same
    // position, else the last), -1 when the list is empty; a bad index
    // removes nothing and gives -1.
    int RemoveAt(int index);

private:
    QStringList Items;
};
