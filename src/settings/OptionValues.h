#pragma once

#include <QString>
#include <QStringList>

// The value conversions and list editing behind the options dialog's pages,
// apart from their widgets.

// ShrinkMode and its list: 4 is item 0 (quality), 3 item 1 (speed), any
// other value item 2 (two steps); item 2 is saved as 2.
int ShrinkModeToItem(int shrinkMode);
int ItemToShrinkMode(int item);

// DragSpeed and its list "1x" ... "10x": the item, or -1 when the speed lies
// outside the list. Back from an item's text with every "x" removed; a text
// that is not a number in 1 to 10 (or no selection) keeps the old speed.
int DragSpeedToItem(int dragSpeed);
int DragSpeedFromText(const QString& itemText, int oldSpeed);

// A number field's range, and the value a setting shows as in it.
struct TNumberRange {
    int Min;
    int Max;
    int Fit(int value) const { return value < Min ? Min : value > Max ? Max : value; }
};

// What a number field saves: the stored value while the field still shows
// it (brought into range), so that opening and confirming the dialog never
// changes a setting the user did not touch; else the value shown.
int KeptOrChanged(int shown, int stored, TNumberRange range);

// The key text of the key page: "Ctrl+", "Alt+", "Shift+" as ticked, then
// the key name.
struct TKeyInput {
    bool Ctrl = false;
    bool Alt = false;
    bool Shift = false;
    QString Key;
    friend bool operator==(const TKeyInput&, const TKeyInput&) = default;
};
QString ComposeKeyText(const TKeyInput& input);
// The modifier prefixes at the front come off in any order and case, and at
// most the first 10 characters of the rest are the key; the boxes are ticked
// by whether the text holds "Ctrl", "Alt" and "Shift" anywhere (any case).
TKeyInput DecomposeKeyText(const QString& text);

// Binding lists joined by "," with no blanks, split by the shared splitter.
QString JoinAssignments(const QStringList& items);
QStringList SplitAssignments(const QString& text);

// An assignment may not hold the list separator: it would come back as two.
bool HoldsSeparator(const QString& assignment);
