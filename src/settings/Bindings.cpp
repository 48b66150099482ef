/*
 * Turns the functions' stored key and mouse binding texts into lookups. Each text is split at ","
 * by SplitList; key items become strokes through KeyTextToStroke, while gesture items stay text
 * and are compared with GestureTable's identifiers. TKeyBindings parses every function's key text
 * once, at construction, and Find searches those strokes in CommandOrder. Gesture lookup instead
 * parses the mouse texts again on every call.
 */
#include "settings/Bindings.h"

#include "platform/Lang.h"
#include "settings/SettingsTexts.h"

#include "settings/uUtils.h"

namespace {

const QString ListSeparator = QStringLiteral(",");

} // namespace

QString GestureName(TGesture gesture)
{
    // The enum's value indexes GestureTable directly, so the enum and the table must keep one
    // order.
    return QString::fromLatin1(GestureTable[size_t(gesture)].Name);
}

QString GestureCaption(TGesture gesture)
{
    RegisterSettingsTexts();
    // The gesture's identifier is the key of its localisable display text.
    return Lang::Text(QLatin1String(GestureTable[size_t(gesture)].Name));
}

std::optional<TGesture> GestureFromName(QStringView name)
{
    // The index of the matching row is the enum value.
    for (int i = 0; i < GestureCount; ++i)
        if (name == QLatin1StringView(GestureTable[size_t(i)].Name))
            return TGesture(i);
    return std::nullopt;
}

QList<TKeyStroke> ParseKeyBinding(const QString& text)
{
    QStringList items;
    SplitList(text, ListSeparator, &items);
    QList<TKeyStroke> strokes;
    strokes.reserve(items.size());
    for (const QString& item : items)
        strokes.append(KeyTextToStroke(item));
    return strokes;
}

QStringList ParseGestureBinding(const QString& text)
{
    QStringList items;
    SplitList(text, ListSeparator, &items);
    return items;
}

// Whole items, not substrings: an identifier that is not one of the eight
// ("MS_WHEELDOWNX", say) must never match.
int FindGestureFunction(const std::array<TZvFunc, ZvFuncCount>& funcs, TGesture gesture)
{
    // contains compares whole items, case-sensitively, against each function's freshly split mouse
    // text, in table order.
    const QString name = GestureName(gesture);
    for (int i = 0; i < ZvFuncCount; ++i)
        if (ParseGestureBinding(funcs[size_t(i)].Mouse).contains(name, Qt::CaseSensitive))
            return i;
    return -1;
}

TKeyBindings::TKeyBindings(const std::array<TZvFunc, ZvFuncCount>& funcs)
{
    // Slot i holds the strokes of function i, the numbering CommandOrder's entries use.
    for (size_t i = 0; i < funcs.size(); ++i)
        Keys_[i] = ParseKeyBinding(funcs[i].Key);
}

QList<TKeyStroke> TKeyBindings::Keys(int func) const
{
    if (func < 0 || func >= ZvFuncCount)
        return {};
    return Keys_[size_t(func)];
}

int TKeyBindings::Find(const TKeyStroke& pressed) const
{
    // Parsed bindings keep empty strokes for items that name no key; rejecting an empty press
    // keeps those from ever matching.
    if (pressed.IsEmpty())
        return -1;
    for (int func : CommandOrder)
        if (Keys_[size_t(func)].contains(pressed))
            return func;
    return -1;
}
