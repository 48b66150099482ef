// The Open dialog's filters and start folder.

#include <gtest/gtest.h>

#include <QSet>

#include "settings/OpenDialogSetup.h"

namespace {

// The first filter is the same string whatever plug-ins are loaded. It lists upper-case patterns
// first, then lower-case ones.
const QString BuiltIn = QStringLiteral(
    "Image Files(JPEG,BMP,GIF,ICO,CUR) (*.JPG *.JPEG *.BMP *.GIF *.ICO *.CUR *.jpg *.jpeg *.bmp *.gif *.ico *.cur)");
// The second filter starts with these built-in patterns, each extension in lower case and then
// upper case. Plug-in patterns are appended after them in the same pairing.
const QString BuiltInPatterns = QStringLiteral("*.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP *.gif *.GIF *.ico *.ICO *.cur *.CUR");

TEST(OpenDialogSetup, Filters)
{
    // Plugins holds extensions as the loader gives them, with a leading dot. Readable is the exact
    // pattern text expected inside the second filter's brackets.
    struct Case {
        const char* Title;
        QStringList Plugins;
        QString Readable;  // the second filter's patterns
    };
    // Worked cases: ".JPG" is dropped because the built-ins already have it, and ".PNG" after
    // ".png" is dropped whatever its case. ".001" has no letters, so it gives a single pattern.
    // Entries are left out when they are empty, lack the dot, or hold a blank, a glob sign, a
    // bracket, ';' or '|'.
    const Case cases[] = {
        {"no plug-ins: the built-in extensions", {}, BuiltInPatterns},
        {"the plug-ins' extensions follow, in both cases", {".png", ".tif", ".tiff"},
         BuiltInPatterns + " *.png *.PNG *.tif *.TIF *.tiff *.TIFF"},
        {"an extension already offered is not repeated, whatever its case", {".JPG", ".png", ".PNG"},
         BuiltInPatterns + " *.png *.PNG"},
        {"a digit-only extension has one case", {".7z2", ".001"}, BuiltInPatterns + " *.7z2 *.7Z2 *.001"},
        {"entries that would break the filter are left out",
         {"", ".", "png", ".a b", ".*", ".p?g", ".x)", ".y(", ".z;w", ".q|r", ".ok"}, BuiltInPatterns + " *.ok *.OK"},
    };
    for (const Case& c : cases) {
        // The two labels name the second and third filters; each case expects exactly three
        // filters: built-in, readable, everything.
        const QStringList filters = OpenDialogSetup::Filters(c.Plugins, "Readable", "All files");
        ASSERT_EQ(filters.size(), 3) << c.Title;
        EXPECT_EQ(filters[0], BuiltIn) << c.Title;
        EXPECT_EQ(filters[1], "Readable (" + c.Readable + ")") << c.Title;
        EXPECT_EQ(filters[2], "All files (*)") << c.Title;
    }
}

TEST(OpenDialogSetup, StartFolder)
{
    // Folder existence comes only from this set, so no disk is touched. Folders carry a trailing
    // slash and are matched as exact strings.
    const QSet<QString> existing{"/pics/now/", "/pics/last/", "/start/"};
    const auto exists = [&existing](const QString& folder) { return existing.contains(folder); };
    struct Case {
        const char* Title;
        // The inputs are, in order: the current picture's folder, the OpenLastFolder flag, the
        // last file, and the start folder.
        OpenDialogSetup::TStartFolderInputs In;
        QString Expected;
    };
    // The current folder wins if it exists. Otherwise the flag picks the last file's folder or
    // StartFolder, and there is no falling back between the two. A missing choice gives an empty
    // string, which leaves the placement to the dialog.
    const Case cases[] = {
        {"the current picture's folder first", {"/pics/now/", true, "/pics/last/a.jpg", "/start/"}, "/pics/now/"},
        {"no picture, OpenLastFolder on: the last file's folder", {"", true, "/pics/last/a.jpg", "/start/"},
         "/pics/last/"},
        {"no picture, OpenLastFolder off: StartFolder", {"", false, "/pics/last/a.jpg", "/start/"}, "/start/"},
        {"a last file that was a folder without a picture", {"", true, "/pics/last/", "/start/"}, "/pics/last/"},
        {"the current folder has gone: the settings' choice", {"/gone/", false, "", "/start/"}, "/start/"},
        {"the chosen folder has gone: where the system places it", {"", true, "/gone/a.jpg", "/start/"}, ""},
        {"no last file", {"", true, "", "/start/"}, ""},
        {"no start folder", {"", false, "/pics/last/a.jpg", ""}, ""},
    };
    // Each case calls StartFolder with the same exists lambda.
    for (const Case& c : cases)
        EXPECT_EQ(OpenDialogSetup::StartFolder(c.In, exists), c.Expected) << c.Title;
}

} // namespace
