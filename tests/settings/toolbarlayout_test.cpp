// Toolbar.ini: the layout round trip, and what a missing or damaged file or
// a hand-edited list gives.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "settings/ToolbarLayout.h"

namespace {

// Save then Load must give an equal layout, with the items in order and both visibility flags. The
// second half shows that an empty item list is saved as empty and not replaced by the default.
TEST(ToolbarLayout, ARoundTripKeepsTheLayout)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Toolbar.ini");
    TToolbarLayout layout;
    layout.Items = {"actDelete", "-", "actExecute3", "actOpen"};
    layout.ToolBarVisible = false;
    layout.PositionBarVisible = false;
    layout.Save(file);
    EXPECT_EQ(TToolbarLayout::Load(file), layout);

    layout.Items.clear();  // an empty bar stays empty
    layout.Save(file);
    EXPECT_TRUE(TToolbarLayout::Load(file).Items.isEmpty());
}

// One load case: the file's bytes, or a null array for no file at all, and the items Load must
// give.
struct LoadCase {
    const char* Title;
    QByteArray File;  // null: no file
    QStringList Items;
};

TEST(ToolbarLayout, AMissingOrDamagedFileGivesTheDefaultAndStrayItemsAreDropped)
{
    const QStringList def = TToolbarLayout::Default().Items;
    // From the cases: a missing file, one with no Items key, or one whose items are all unknown
    // gives the default items. Otherwise Load drops unknown names, repeats and names not offered
    // on the bar (actLoupe here). It also cuts separators at either end or in a row down to single
    // inner ones.
    const LoadCase cases[] = {
        {"no file", QByteArray(), def},
        {"no Items", "[ToolBar]\nVisible=1\n", def},
        {"nothing we know", "[ToolBar]\nItems=actBogus,rm -rf,,\n", def},
        {"binary junk", QByteArray("\xff\xfe\x00\x01garbage", 12), def},
        {"unknown, repeated and not offered dropped", "[ToolBar]\nItems=actZoomIn,actBogus,actZoomIn,actLoupe,actExit\n",
         {"actZoomIn", "actExit"}},
        {"separators cleaned", "[ToolBar]\nItems=-,actOpen,-,-,actExit,-\n", {"actOpen", "-", "actExit"}},
    };
    QTemporaryDir dir;
    for (const LoadCase& c : cases) {
        // Each case writes its own file, named by its index in the table. No case reads another's
        // file, and the no-file case really has none.
        const QString file = QDir(dir.path()).filePath(QString("%1.ini").arg(&c - cases));
        if (!c.File.isNull())
            TestFiles::Write(file, c.File);
        EXPECT_EQ(TToolbarLayout::Load(file).Items, c.Items) << c.Title;
    }
}

} // namespace
