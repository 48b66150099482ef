/*
 * Guards the adding and removing of one function's assignments so the list never holds an empty
 * text, a separator or a duplicate. RemoveAt returns the row the page should select next.
 */
#include "settings/TAssignmentList.h"

#include "settings/OptionValues.h"

bool TAssignmentList::Add(const QString& item)
{
    if (item.isEmpty() || HoldsSeparator(item) || Items.contains(item))
        return false;
    Items.append(item);
    return true;
}

int TAssignmentList::RemoveAt(int index)
{
    if (index < 0 || index >= Items.size())
        return -1;
    Items.removeAt(index);
    if (Items.isEmpty())
        return -1;
    // Example: in a list of three, removing index 2 leaves two and returns 1; removing index 0
    // returns 0.
    return index < Items.size() ? index : int(Items.size()) - 1;
}
