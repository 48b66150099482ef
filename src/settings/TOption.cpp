/*
 * Loads and saves a TOption in the settings file through TProfileFile. The constructor sets every
 * default, so a TOption built fresh is the default set that Load falls back on, key by key. Load
 * and Save first handle the function bindings, then walk the OptionKeys table, where each row's
 * variant picks how its member is read or written; the Programs row hands over to ReadPrograms and
 * WritePrograms. The window placement has its own pair of methods, which read or write the Window
 * section and fit the rectangle to the screens both ways.
 */
#include "settings/uOption.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/TProfileFile.h"
#include "settings/DelimitedText.h"
#include "settings/OptionKeys.h"
#include "settings/WindowFit.h"
#include "settings/uUtils.h"

namespace {

const QString SecOption = QStringLiteral("Option");
const QString SecMouse = QStringLiteral("MouseSettings");
const QString SecKey = QStringLiteral("KeySettings");
const QString SecPrograms = QStringLiteral("Programs");
const QString SecWindow = QStringLiteral("Window");

const QString ProgramSeparator = QStringLiteral("<>");
const QChar SpiDelimiter = QLatin1Char(';');

QString ProgKey(int n)
{
    return QStringLiteral("Prog") + QString::number(n);
}

// Screen size × 0.8 to the nearest integer, halves to even.
int32_t EightTenths(int screenSide)
{
    // nearbyintl follows the current rounding mode. Example: 1366 × 0.8 = 1092.8 → 1093, and 1920
    // → 1536.
    return int32_t(std::nearbyintl(static_cast<long double>(screenSide) * 0.8L));
}

// The settings file trims values: a list whose text starts or ends with a
// quoting space is stored in double quotes, which reading removes, so names
// with blanks come back as they were.
QString SpiListText(const QStringList& names)
{
    QString text = WriteDelimitedText(names, SpiDelimiter);
    // A text that is only blanks is left unquoted.
    if (!text.trimmed().isEmpty() && (text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))))
        text = QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

template <class... F>
struct TOverloaded : F... {
    using F::operator()...;
};
// clang (the fuzz build) does not deduce aggregate arguments by itself.
template <class... F>
TOverloaded(F...) -> TOverloaded<F...>;

int32_t Saturated(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

// A function beyond the stored ones is written only while bound: unbound,
// its key leaves the file (the user may have bound it before).
void WriteBinding(TProfileFile& ini, const QString& section, const QString& name, const QString& value, bool stored)
{
    // Bindings below StoredFuncCount are always written, even when empty, and ReadFunctions reads
    // an empty value back as an empty binding rather than the default. For a later function,
    // deleting the key makes a later Load give it its default.
    if (stored || !value.trimmed().isEmpty())
        ini.WriteString(section, name, value);
    else if (ini.ValueExists(section, name))
        ini.DeleteKey(section, name);
}

} // namespace

TOption::TOption(const QString& fileName, QSize screenSize)
    : SpecifiedWidth(EightTenths(screenSize.width()))
    , SpecifiedHeight(EightTenths(screenSize.height()))
    , FileName(fileName)
    , ScreenSize(screenSize)
{
    // Centred using OverView's own default size. Load may recompute it through DefaultOf from the
    // size read.
    OverView.X = CentredOnScreen(screenSize.width(), OverView.Width);
    OverView.Y = CentredOnScreen(screenSize.height(), OverView.Height);
    // Each binding starts as the default key and mouse from its ZvFuncTable row, in table order.
    for (int i = 0; i < ZvFuncCount; ++i) {
        const TZvFuncInfo& info = ZvFuncTable[size_t(i)];
        ZvFuncs[size_t(i)] = TZvFunc { QString::fromUtf8(info.Name),
            QString::fromUtf8(info.DefaultKey), QString::fromUtf8(info.DefaultMouse) };
    }
}

QString TOption::DefaultCaptionFormat()
{
    return QStringLiteral("<path><name>  [<idx>/<count>] <zoom>%");
}

bool TOption::ReadMultiProcess(const QString& fileName)
{
    return ReadMultiProcess(TProfileFile(fileName));
}

bool TOption::ReadMultiProcess(const TProfileFile& ini)
{
    // Reads only MultiProcess, so the answer is known without a full Load; a missing key means
    // true.
    return ini.ReadBool(SecOption, QStringLiteral("MultiProcess"), true);
}

void TOption::ReadFunctions(const TProfileFile& ini)
{
    for (int i = 0; i < ZvFuncCount; ++i) {
        const TZvFuncInfo& info = ZvFuncTable[size_t(i)];
        TZvFunc& func = ZvFuncs[size_t(i)];
        func.Name = QString::fromUtf8(info.Name);
        // A key present with an empty value is an empty binding; the default
        // applies only when the key is missing.
        func.Mouse = ini.ReadString(SecMouse, func.Name, QString::fromUtf8(info.DefaultMouse));
        func.Key = ini.ReadString(SecKey, func.Name, QString::fromUtf8(info.DefaultKey));
    }
}

// A record keeps its fields by position: "name<>path<><>FALSE" (no
// parameter) must not read "FALSE" as the parameter, as the list splitter,
// which drops empty pieces, would have it.
static QStringList ProgramFields(const QString& record)
{
    QStringList fields;
    // A blank record yields no fields, so every field of the slot keeps its default.
    if (record.trimmed().isEmpty())
        return fields;
    // Example: "viewer<>/usr/bin/v<><>FALSE" gives four fields, the third empty.
    for (const QString& piece : record.split(ProgramSeparator))
        fields << piece.trimmed();
    return fields;
}

void TOption::ReadPrograms(const TProfileFile& ini)
{
    for (int n = 0; n < ProgramCount; ++n) {
        const QStringList items = ProgramFields(ini.ReadString(SecPrograms, ProgKey(n), QString()));
        TProgramRec& rec = Programs[size_t(n)];
        // Reset first, so a slot missing from the file or short of fields keeps nothing from
        // before.
        rec = TProgramRec {};
        if (items.size() > 0)
            rec.Name = items[0];
        if (items.size() > 1)
            rec.Path = items[1];
        if (items.size() > 2)
            rec.Param = items[2];
        if (items.size() > 3)
            rec.ExitAfterExecute = items[3] == QLatin1String("TRUE");
    }
}

void TOption::Load()
{
    Load(TProfileFile(FileName));
}

void TOption::Load(const TProfileFile& ini)
{
    // Built with the same file name and screen, so def holds exactly the defaults the constructor
    // gives.
    TOption def(FileName, ScreenSize);
    ReadFunctions(ini);
    for (const TOptionKey& row : OptionKeys()) {
        const QString section = QString::fromLatin1(row.Section);
        const QString key = QString::fromLatin1(row.Key);
        std::visit(TOverloaded {
            [&](TOptionKey::TMember<bool> m) { m(*this) = ini.ReadBool(section, key, m(def)); },
            [&](TOptionKey::TMember<int32_t> m) {
                // DefaultOf sees *this, which holds only the rows read so far. A row whose default
                // depends on another must therefore come after it in the table.
                const int32_t fallback = row.DefaultOf ? row.DefaultOf(*this, ScreenSize) : m(def);
                // Min is a floor on what is read. Rows left at INT32_MIN have no floor.
                m(*this) = std::max(row.Min, ini.ReadInteger(section, key, fallback));
            },
            [&](TOptionKey::TMember<uint8_t> m) { m(*this) = ini.ReadByte(section, key, m(def)); },
            [&](TOptionKey::TMember<QString> m) { m(*this) = ini.ReadString(section, key, m(def)); },
            [&](TOptionKey::TMember<QStringList> m) {
                // Unlike the other rows, a missing key gives the list read from an empty text, not
                // the member's default.
                m(*this) = ReadDelimitedText(ini.ReadString(section, key, QString()), SpiDelimiter);
            },
            [&](TOptionKey::TPrograms) { ReadPrograms(ini); },
        }, row.Member);
    }
}

void TOption::WritePrograms(TProfileFile& ini) const
{
    // Erasing the section first removes slots that are no longer registered. Skipped slots leave
    // gaps in the ProgN numbering, which ReadPrograms reads as empty records.
    ini.EraseSection(SecPrograms);
    for (int n = 0; n < ProgramCount; ++n) {
        const TProgramRec& rec = Programs[size_t(n)];
        if (!rec.Registered())
            continue;
        // Example: "gimp<>/usr/bin/gimp<>%File%<>TRUE". The fields come back trimmed on reading.
        ini.WriteString(SecPrograms, ProgKey(n),
            rec.Name + ProgramSeparator + rec.Path + ProgramSeparator + rec.Param + ProgramSeparator
                + (rec.ExitAfterExecute ? QStringLiteral("TRUE") : QStringLiteral("FALSE")));
    }
}

void TOption::Save()
{
    TProfileFile ini(FileName);

    for (int i = 0; i < ZvFuncCount; ++i) {
        const TZvFunc& func = ZvFuncs[size_t(i)];
        WriteBinding(ini, SecMouse, func.Name, func.Mouse, i < StoredFuncCount);
        WriteBinding(ini, SecKey, func.Name, func.Key, i < StoredFuncCount);
    }
    for (const TOptionKey& row : OptionKeys()) {
        const QString section = QString::fromLatin1(row.Section);
        const QString key = QString::fromLatin1(row.Key);
        std::visit(TOverloaded {
            [&](TOptionKey::TMember<bool> m) { ini.WriteBool(section, key, m(*this)); },
            [&](TOptionKey::TMember<int32_t> m) { ini.WriteInteger(section, key, m(*this)); },
            [&](TOptionKey::TMember<uint8_t> m) { ini.WriteInteger(section, key, m(*this)); },
            [&](TOptionKey::TMember<QString> m) { ini.WriteString(section, key, m(*this)); },
            [&](TOptionKey::TMember<QStringList> m) { ini.WriteString(section, key, SpiListText(m(*this))); },
            [&](TOptionKey::TPrograms) { WritePrograms(ini); },
        }, row.Member);
    }
    ini.Flush();
}

void TOption::LoadWindowPlacement(IWindowPlacement& window) const
{
    LoadWindowPlacement(window, TProfileFile(FileName));
}

void TOption::LoadWindowPlacement(IWindowPlacement& window, const TProfileFile& ini) const
{
    const QRect current = window.CurrentBounds();
    const TOption def(FileName, ScreenSize);

    // def is used only for the three size options' defaults; the Window section's defaults come
    // from the window's present bounds.
    const bool specify
        = ini.ReadBool(SecOption, QStringLiteral("SpecifyWindowSize"), def.SpecifyWindowSize);
    const int32_t width
        = ini.ReadInteger(SecOption, QStringLiteral("SpecifiedWidth"), def.SpecifiedWidth);
    const int32_t height
        = ini.ReadInteger(SecOption, QStringLiteral("SpecifiedHeight"), def.SpecifiedHeight);
    int32_t state = ini.ReadInteger(SecWindow, QStringLiteral("State"), 0);

    TWindowPlacement placement;
    TWindowRect& rect = placement.NormalRect;
    rect.Left = ini.ReadInteger(SecWindow, QStringLiteral("Left"), current.left());
    rect.Top = ini.ReadInteger(SecWindow, QStringLiteral("Top"), current.top());
    // Example: Left 100 and width 800 give Right 899. A specified size also forces state 0, so the
    // window never opens maximized.
    if (specify) {
        // One pixel less than the specified size, as the file has always
        // been read.
        rect.Right = Saturated(int64_t(rect.Left) + width - 1);
        rect.Bottom = Saturated(int64_t(rect.Top) + height - 1);
        state = 0;
    } else {
        // Without a specified size, Right and Bottom fall back to the present left + width and top
        // + height, summed in 64 bits and saturated.
        rect.Right = ini.ReadInteger(SecWindow, QStringLiteral("Right"),
            Saturated(int64_t(current.left()) + current.width()));
        rect.Bottom = ini.ReadInteger(SecWindow, QStringLiteral("Bottom"),
            Saturated(int64_t(current.top()) + current.height()));
    }
    // Only a stored state of 1 means maximized; any other number opens it normal.
    placement.Maximized = state == 1;
    // The rectangle is fitted to the screens as they are now before the window gets it.
    rect = FitWindowRect(rect, window.ScreenAreas());
    window.SetWindowPlacement(placement);
}

void TOption::SaveWindowPlacement(const IWindowPlacement& window) const
{
    TWindowPlacement placement = window.GetWindowPlacement();
    // The rectangle is fitted before it is written too, so the file holds a position on the
    // screens as seen at saving time.
    placement.NormalRect = FitWindowRect(placement.NormalRect, window.ScreenAreas());
    TProfileFile ini(FileName);
    ini.WriteInteger(SecWindow, QStringLiteral("State"), placement.Maximized ? 1 : 0);
    ini.WriteInteger(SecWindow, QStringLiteral("Left"), placement.NormalRect.Left);
    ini.WriteInteger(SecWindow, QStringLiteral("Top"), placement.NormalRect.Top);
    ini.WriteInteger(SecWindow, QStringLiteral("Right"), placement.NormalRect.Right);
    ini.WriteInteger(SecWindow, QStringLiteral("Bottom"), placement.NormalRect.Bottom);
    ini.Flush();
}
