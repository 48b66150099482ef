/*
 * Maps a pressed stroke to a built-in viewer command, or to a function whose table entry gives a
 * fallback key.
 */
#include "settings/ConventionalKeys.h"

#include "settings/TZvFunc.h"

TConventionalCommand ConventionalCommand(const TKeyStroke& pressed)
{
    using C = TConventionalCommand;
    // The keypad flag is dropped, so keypad minus still zooms out like the main keyboard's.
    const Qt::KeyboardModifiers held = pressed.Modifiers & ~Qt::KeypadModifier;
    // "+" is Shift with "=" on many layouts: the Shift belongs to the key.
    if (pressed.Key == Qt::Key_Plus)
        return (held & ~Qt::ShiftModifier) ? C::None : C::ZoomIn;
    // Any held modifier, Shift included, leaves every other key without meaning.
    if (held)
        return C::None;
    switch (pressed.Key) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        return C::PrevImage;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        return C::NextImage;
    case Qt::Key_Home:
        return C::FirstImage;
    case Qt::Key_End:
        return C::LastImage;
    case Qt::Key_Minus:
        return C::ZoomOut;
    case Qt::Key_Escape:
        return C::LeaveFullScreen;
    default:
        return C::None;
    }
}

int FallbackFunction(const TKeyStroke& pressed)
{
    if (pressed.IsEmpty())
        return -1;
    // Only functions from StoredFuncCount on are searched; each FallbackKey text is parsed again
    // and compared whole with the press, modifiers included.
    for (int i = StoredFuncCount; i < ZvFuncCount; ++i)
        if (KeyTextToStroke(QString::fromUtf8(ZvFuncTable[size_t(i)].FallbackKey)) == pressed)
            return i;
    return -1;
}
