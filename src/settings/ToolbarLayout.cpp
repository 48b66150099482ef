/*
 * Reads and writes the toolbar layout kept in a profile file, and holds the list of commands a
 * layout may contain. Load starts from Default, reads the Items key, passes it through Cleaned and
 * then reads the three visibility flags. Save writes the cleaned items, or the word "none" for an
 * empty bar, writes the flags and then flushes. Cleaned checks every name against Offered, so a
 * layout read or written here holds only offered commands.
 */
#include "settings/ToolbarLayout.h"

#include "platform/TProfileFile.h"

namespace {

// Section names shared by Load and Save; the menu bar and the position bar keep only a Visible key
// each.
const QString SecToolBar = QStringLiteral("ToolBar");
const QString SecMenuBar = QStringLiteral("MenuBar");
const QString SecPositionBar = QStringLiteral("PositionToolBar");

} // namespace

TToolbarLayout TToolbarLayout::Default()
{
    TToolbarLayout layout;
    layout.Items = {QStringLiteral("actOpen"),      Separator, QStringLiteral("actPrevImage"),
                    QStringLiteral("actNextImage"), Separator, QStringLiteral("actFullScreen"),
                    Separator,                      QStringLiteral("actZoomOut"), QStringLiteral("actZoomIn")};
    return layout;
}

const QStringList& TToolbarLayout::Offered()
{
    // Built once, on the first call, and returned by reference after that: eleven names listed,
    // Execute1 to Execute10, then five more, 26 in all.
    static const QStringList offered = [] {
        QStringList names{QStringLiteral("actOpen"),          QStringLiteral("actPrevImage"),
                          QStringLiteral("actNextImage"),     QStringLiteral("actFullScreen"),
                          QStringLiteral("actZoomOut"),       QStringLiteral("actZoomIn"),
                          QStringLiteral("actDelete"),        QStringLiteral("actSetWallPaper"),
                          QStringLiteral("actShowWindowSize"), QStringLiteral("actShowActualSize"),
                          QStringLiteral("actShowOption")};
        for (int n = 1; n <= 10; ++n)
            names << QStringLiteral("actExecute%1").arg(n);
        names << QStringLiteral("actRotateRight") << QStringLiteral("actRotateLeft")
              << QStringLiteral("actShowProperty") << QStringLiteral("actShowTop") << QStringLiteral("actExit");
        return names;
    }();
    return offered;
}

QStringList TToolbarLayout::Cleaned(const QStringList& items)
{
    QStringList cleaned;
    for (const QString& raw : items) {
        // Example: {"-", " actOpen", "-", "-", "bogus", "actOpen", "-"} gives {"actOpen"}. The
        // first separator meets an empty list, the second of two separators follows one, "bogus"
        // is not offered, the repeated actOpen is dropped, and the last separator is skipped
        // because it follows one; the separator kept after actOpen is then trimmed by the loop
        // below.
        const QString item = raw.trimmed();
        if (item == Separator) {
            if (!cleaned.isEmpty() && cleaned.last() != Separator)
                cleaned << item;
        } else if (Offered().contains(item) && !cleaned.contains(item)) {
            cleaned << item;
        }
    }
    while (!cleaned.isEmpty() && cleaned.last() == Separator)
        cleaned.removeLast();
    return cleaned;
}

TToolbarLayout TToolbarLayout::Load(const QString& fileName)
{
    const TProfileFile ini(fileName);
    const QString text = ini.ReadString(SecToolBar, QStringLiteral("Items"), QString());
    // A missing key reads as empty text, which leaves this default layout in place.
    TToolbarLayout layout = Default();
    const QStringList items = Cleaned(text.split(QLatin1Char(','), Qt::SkipEmptyParts));
    // A file whose bar holds nothing we know is damaged, not an empty bar:
    // an empty bar is written as the single word "none".
    if (text.trimmed() == QLatin1String("none"))
        layout.Items.clear();
    else if (!items.isEmpty())
        layout.Items = items;
    // Each flag defaults to true when its key is missing, the same as the struct's own defaults.
    layout.ToolBarVisible = ini.ReadBool(SecToolBar, QStringLiteral("Visible"), true);
    layout.MenuBarVisible = ini.ReadBool(SecMenuBar, QStringLiteral("Visible"), true);
    layout.PositionBarVisible = ini.ReadBool(SecPositionBar, QStringLiteral("Visible"), true);
    return layout;
}

void TToolbarLayout::Save(const QString& fileName) const
{
    TProfileFile ini(fileName);
    // Cleaning before writing means the next Load reads back exactly these items.
    const QStringList items = Cleaned(Items);
    ini.WriteString(SecToolBar, QStringLiteral("Items"),
                    items.isEmpty() ? QStringLiteral("none") : items.join(QLatin1Char(',')));
    ini.WriteBool(SecToolBar, QStringLiteral("Visible"), ToolBarVisible);
    ini.WriteBool(SecMenuBar, QStringLiteral("Visible"), MenuBarVisible);
    ini.WriteBool(SecPositionBar, QStringLiteral("Visible"), PositionBarVisible);
    ini.Flush();
}
