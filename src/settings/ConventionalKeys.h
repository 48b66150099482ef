#pragma once

#include "settings/KeyText.h"

// What a key means to a user who never opened the key assignment page:
// the keys every image viewer answers to. They stand behind the key
// bindings: a key gets its conventional meaning only when no binding and
// no control of the window takes it, and nothing of them is stored in
// Zorvin.ini.
enum class TConventionalCommand {
    None,
    PrevImage,       // Left, Page Up
    NextImage,       // Right, Page Down, Space
    FirstImage,      // Home
    LastImage,       // End
    ZoomIn,          // + (main keyboard, with the Shift that types it, or keypad)
    ZoomOut,         // - (main keyboard or keypad)
    LeaveFullScreen, // Esc; nothing when windowed
};

// The conventional meaning of a pressed key (a stroke as StrokeOfKeyPress
// gives it). Keys held with Ctrl or Alt, or with Shift where Shift does not
// type the key, mean nothing.
TConventionalCommand ConventionalCommand(const TKeyStroke& pressed);

// The function whose fallback key was pressed (ZvFuncTable's FallbackKey),
// -1 for none. Like a conventional key it applies only when no binding and
// no control of the window takes the key.
int FallbackFunction(const TKeyStroke& pressed);
