#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <span>
#include <variant>

class TOption;

// One key of Zorvin.ini: its section and name, the member that holds it and
// the member's type (the variant's alternative), and the lowest value an
// integer may read as. The default is the member's value in a TOption just
// constructed, except where DefaultOf gives it from what was read before.
//
// Load, Save and the round-trip test walk the one table of these, in the
// order Save writes them, which is the layout of a new file. The key
// bindings (sections MouseSettings and KeySettings) follow ZvFuncTable and
// come first; the programs are one row for Prog0 to Prog9; the window
// placement is read and written apart (IWindowPlacement).
struct TOptionKey {
    template <typename T>
    using TMember = T& (*)(TOption&);
    // Prog0 .. Prog9 of section Programs, records of "<>"-separated fields.
    struct TPrograms {};
    using TRef = std::variant<TMember<bool>, TMember<int32_t>, TMember<uint8_t>, TMember<QString>,
                              TMember<QStringList>, TPrograms>;

    const char* Section;
    const char* Key;
    TRef Member;
    int32_t Min = std::numeric_limits<int32_t>::min();
    // An integer's default from the settings read so far (the overview's
    // position, centred for the size read).
    int32_t (*DefaultOf)(const TOption& read, QSize screen) = nullptr;
};

std::span<const TOptionKey> OptionKeys();

// (screen − size) / 2 truncated toward zero, without overflowing on a size
// read from the file: where the overview sits by default.
int32_t CentredOnScreen(int screenSide, int32_t size);
