/*
 * Pure conversions between stored option values and what the dialog's widgets show: list items,
 * key text with its modifier boxes, and binding lists. None of them touches a widget or the
 * settings file.
 */
#include "settings/OptionValues.h"

#include "settings/uUtils.h"

namespace {

// One separator serves joining, splitting and HoldsSeparator, so any assignment that is accepted
// splits back as itself.
const QString Separator = QStringLiteral(",");

// Removes one modifier prefix from the front, without regard to case.
bool StripPrefix(QString& text)
{
    // Only one prefix comes off per call. DecomposeKeyText repeats the call, so "shift+Ctrl+F1"
    // loses both prefixes.
    for (const char* prefix : {"Ctrl+", "Alt+", "Shift+"}) {
        const QLatin1String p(prefix);
        if (text.startsWith(p, Qt::CaseInsensitive)) {
            text.remove(0, p.size());
            return true;
        }
    }
    return false;
}

} // namespace

int ShrinkModeToItem(int shrinkMode)
{
    // Example: 4 → item 0, 3 → item 1, and 2, 0 or 7 → item 2.
    return shrinkMode == 4 ? 0 : shrinkMode == 3 ? 1 : 2;
}

int ItemToShrinkMode(int item)
{
    return item == 0 ? 4 : item == 1 ? 3 : 2;
}

int DragSpeedToItem(int dragSpeed)
{
    // Example: speed 3 → item 2; 0 or 11 → -1.
    return dragSpeed >= 1 && dragSpeed <= 10 ? dragSpeed - 1 : -1;
}

int DragSpeedFromText(const QString& itemText, int oldSpeed)
{
    QString digits = itemText;
    // Example: "5x" → "5" → 5. A text of "" fails toInt and keeps oldSpeed.
    digits.remove(QLatin1Char('x'));
    bool ok = false;
    const int speed = digits.toInt(&ok);
    return ok && speed >= 1 && speed <= 10 ? speed : oldSpeed;
}

QString ComposeKeyText(const TKeyInput& input)
{
    QString text;
    if (input.Ctrl)
        text += QStringLiteral("Ctrl+");
    if (input.Alt)
        text += QStringLiteral("Alt+");
    if (input.Shift)
        text += QStringLiteral("Shift+");
    return text + input.Key;
}

TKeyInput DecomposeKeyText(const QString& text)
{
    QString rest = text;
    while (StripPrefix(rest)) {
    }
    TKeyInput input;
    // The boxes come from the whole text, not from the prefixes stripped. Example:
    // "Ctrl+Shift+PageDown" gives key "PageDown" with Ctrl and Shift ticked.
    input.Key = rest.left(10);
    input.Ctrl = text.contains(QLatin1String("Ctrl"), Qt::CaseInsensitive);
    input.Alt = text.contains(QLatin1String("Alt"), Qt::CaseInsensitive);
    input.Shift = text.contains(QLatin1String("Shift"), Qt::CaseInsensitive);
    return input;
}

QString JoinAssignments(const QStringList& items)
{
    return items.join(Separator);
}

QStringList SplitAssignments(const QString& text)
{
    QStringList items;
    SplitList(text, Separator, &items);
    return items;
}

bool HoldsSeparator(const QString& assignment)
{
    return assignment.contains(Separator);
}

int KeptOrChanged(int shown, int stored, TNumberRange range)
{
    // Example with range 1..100: stored 500 shows as 100. Confirming 100 keeps 500, but a typed 50
    // saves 50.
    return shown == range.Fit(stored) ? stored : shown;
}
