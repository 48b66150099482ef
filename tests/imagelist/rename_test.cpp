// Renaming a file of the list: the entry takes the new name in its sorted
// place with its picture, and the current file stays current; a refused
// rename changes nothing.

#include "LoaderFixture.h"
#include "platform/FileTransfer.h"

namespace {

using ListRename = LoaderFixture;

TFileOpResult RenameOnDisk(const QString& folder, const QString& from, const QString& to)
{
    return RenameFileTo(folder + from, folder + to);
}

struct ListRenameCase {
    const char* Title;
    uint8_t Order;
    bool Ascend;
    QString From, To;
    QStringList Names;  // the list afterwards
    QString Current;    // stays b.jpg unless b.jpg was renamed
};

TEST_F(ListRename, TheEntryTakesItsSortedPlaceAndTheCurrentFileStays)
{
    const ListRenameCase cases[] = {
        {"the current file to the end", 0, true, "b.jpg", "z.jpg", {"a.jpg", "c.jpg", "d.jpg", "z.jpg"}, "z.jpg"},
        {"the current file to the front", 0, true, "b.jpg", "0.jpg", {"0.jpg", "a.jpg", "c.jpg", "d.jpg"}, "0.jpg"},
        {"a neighbour past the current file", 0, true, "a.jpg", "x.jpg", {"b.jpg", "c.jpg", "d.jpg", "x.jpg"}, "b.jpg"},
        {"descending", 0, false, "d.jpg", "0.jpg", {"c.jpg", "b.jpg", "a.jpg", "0.jpg"}, "b.jpg"},
        // Sizes 1, 2, 3, 4: the size order does not move for a new name.
        {"the size order", 1, true, "b.jpg", "z.jpg", {"a.jpg", "z.jpg", "c.jpg", "d.jpg"}, "z.jpg"},
        {"the date order", 2, true, "b.jpg", "0.jpg", {"a.jpg", "0.jpg", "c.jpg", "d.jpg"}, "0.jpg"},
    };
    for (const ListRenameCase& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        int size = 1;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            Touch(name, size++);
        Start();
        Manager->SetSort(c.Order, c.Ascend);
        Manager->OpenFile(Folder + "b.jpg");
        Settle();
        TakeDecoded();
        const TFileOpResult result
            = Manager->RenameWith(c.From, c.To, [&] { return RenameOnDisk(Folder, c.From, c.To); });
        ASSERT_TRUE(result.Ok);
        Settle();
        EXPECT_EQ(Names(), c.Names);
        EXPECT_EQ(Manager->FileName, c.Current);
        EXPECT_EQ(Manager->ImageIndex, c.Names.indexOf(c.Current));
        EXPECT_EQ(Manager->Loader().CurrentName(), c.Current);
        EXPECT_EQ(Manager->Loader().CurrentIndex(), c.Names.indexOf(c.Current));
        const std::vector<QString> decoded = TakeDecoded();
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), c.To), 0) << "its picture went with it";
        Manager.reset();
    }
}

// Entries of one size stay where they are: the size order is not sorted
// again (its sort is not stable, so equal entries could change places).
TEST_F(ListRename, EqualSizesKeepTheirPlaces)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"})
        Touch(name, 5);
    Start();
    Manager->SetSort(1, true);
    Manager->OpenFile(Folder + "c.jpg");
    Settle();
    QStringList expected = Names();
    const int at = int(expected.indexOf("c.jpg"));
    ASSERT_TRUE(Manager->RenameWith("c.jpg", "0.jpg", [&] { return RenameOnDisk(Folder, "c.jpg", "0.jpg"); }).Ok);
    expected[at] = "0.jpg";
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Manager->ImageIndex, at);
}

TEST_F(ListRename, TheRandomOrderKeepsThePosition)
{
    MakeNumbered(6);
    Start();
    Manager->OpenFile(Folder + Numbered(0));
    Manager->SetSort(3, true);
    Settle();
    const QStringList before = Names();
    ASSERT_EQ(before.size(), 6);
    Manager->GoTo(2);
    Settle();
    ASSERT_TRUE(Manager->RenameWith(before[2], "renamed.jpg", [&] {
        return RenameOnDisk(Folder, before[2], "renamed.jpg");
    }).Ok);
    QStringList expected = before;
    expected[2] = "renamed.jpg";
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(Manager->ImageIndex, 2);
    EXPECT_EQ(Manager->FileName, "renamed.jpg");
}

// A refusal, or an operation that found nothing to do, leaves the list.
TEST_F(ListRename, ARefusedRenameChangesNothing)
{
    MakeNumbered(3);
    Start();
    Manager->OpenFile(Folder + Numbered(1));
    Settle();
    const TFileOpResult taken
        = Manager->RenameWith(Numbered(1), Numbered(2), [&] { return RenameOnDisk(Folder, Numbered(1), Numbered(2)); });
    EXPECT_FALSE(taken.Ok);
    TFileOpResult unchanged;
    unchanged.Ok = unchanged.Unchanged = true;
    EXPECT_TRUE(Manager->RenameWith(Numbered(1), "other.jpg", [&] { return unchanged; }).Ok);
    Settle();
    EXPECT_EQ(Names(), (QStringList{Numbered(0), Numbered(1), Numbered(2)}));
    EXPECT_EQ(Manager->FileName, Numbered(1));
    EXPECT_EQ(Manager->ImageIndex, 1);
}

} // namespace
