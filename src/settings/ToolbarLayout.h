#pragma once

// The toolbar's layout: the commands on the toolbar in order ("-" for a
// separator) and whether each of the dock's three bars shows. Kept in
// Toolbar.ini in the program's folder:
//   [ToolBar]
//   Items=actOpen,-,actPrevImage,actNextImage
//   Visible=1
//   [MenuBar]
//   Visible=1
//   [PositionToolBar]
//   Visible=1

#include <QString>
#include <QStringList>

struct TToolbarLayout {
    QStringList Items;
    bool ToolBarVisible = true;
    bool MenuBarVisible = true;
    bool PositionBarVisible = true;

    static inline const QString Separator = QStringLiteral("-");

    // The toolbar as it comes: open, previous, next, full screen, zoom.
    static TToolbarLayout Default();
    // Every command the customizer offers, in its order.
    static const QStringList& Offered();

    // A layout from the file; the default one when the file is missing or
    // damaged (no Items, or no command it may show). Names not offered and
    // repeated commands are dropped, as are separators at either end or
    // next to one another.
    static TToolbarLayout Load(const QString& fileName);
    // Writes the file (atomically); throws EProfileWriteError when the
    // system refuses.
    void Save(const QString& fileName) const;

    // The items cleaned as Load cleans them.
    static QStringList Cleaned(const QStringList& items);

    bool operator==(const TToolbarLayout&) const = default;
};
