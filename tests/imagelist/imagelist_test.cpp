// The folder list: what a scan admits, the sort orders, opening files and
// folders, moving the position, deleting to the trash.

#include <QFileInfo>
#include <QProcess>

#include "LoaderFixture.h"
#include "decode/GifDecoder.h"
#include "decode/LoadSlot.h"
#include "imagelist/TFileSort.h"

using ImageList = LoaderFixture;

// Of the names made here, a.JPG shows that an upper-case extension counts. .d.jpg is hidden, and
// e.txt, noext and trailing. have no supported extension. The directory folder.jpg is no plain
// file. The link to b.jpg stays while the link to a file never made does not.
TEST_F(ImageList, ScanAdmitsVisibleSupportedPlainFilesOnly)
{
    for (const char* name : {"a.JPG", "b.jpg", "C.gif", ".d.jpg", "e.txt", "noext", "trailing."})
        Touch(name);
    // A directory whose name looks like an image, which the scan must not admit.
    QDir().mkpath(Folder + "folder.jpg");
    ASSERT_TRUE(QFile::link(Folder + "b.jpg", Folder + "link.jpg"));
    ASSERT_TRUE(QFile::link(Folder + "gone.jpg", Folder + "dangling.jpg"));
    Start();
    Manager->OpenFolder(Folder, true);
    EXPECT_EQ(Names(), QStringList({"a.JPG", "b.jpg", "C.gif", "link.jpg"}));
}

// A folder that cannot be read posts one SlotReady with an empty slot that does not take the
// position, and the view is handed one empty name to clear it.
TEST_F(ImageList, UnreadableFolderGivesEmptyListAndClearsTheView)
{
    Start();
    Manager->OpenFolder(Folder + "missing", true);
    Settle();
    EXPECT_EQ(Manager->Count(), 0);
    EXPECT_EQ(Manager->ImageIndex, -1);
    ASSERT_EQ(Posted.size(), 1u);
    EXPECT_EQ(Posted[0].Kind, TLoaderMessage::TKind::SlotReady);
    EXPECT_TRUE(Posted[0].Slot.Empty());
    EXPECT_FALSE(Posted[0].TakePosition);
    EXPECT_EQ(Shown, std::vector<QString>{QString()});
}

struct SortCase {
    const char* Title;
    uint8_t Order;
    bool Ascend;
    QStringList Expected;
};

TEST_F(ImageList, SortOrders)
{
    // name, size; dates follow the creation order below.
    const std::vector<std::pair<QString, int>> files = {
        {"img2.jpg", 30}, {"img10.jpg", 10}, {"B.jpg", 20}, {"a.jpg", 40}, {"A.jpg", 50}};
    // Each file's modification time is 60 seconds after the one before, so date order is creation
    // order: img2.jpg oldest, A.jpg newest.
    qint64 t = 1'600'000'000;
    for (const auto& [name, size] : files) {
        Touch(name, size);
        QFile f(Folder + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(t += 60), QFileDevice::FileModificationTime));
    }
    // Order 0 is name, 1 is size and 2 is date. In name order "a" comes before "A", and "img10"
    // comes before "img2" because '1' < '2' character by character. Sizes 10, 20, 30, 40 and 50
    // give img10, B, img2, a, A.
    const SortCase cases[] = {
        {"name: locale order, case-sensitive, not numeric", 0, true,
         {"a.jpg", "A.jpg", "B.jpg", "img10.jpg", "img2.jpg"}},
        {"name descending", 0, false, {"img2.jpg", "img10.jpg", "B.jpg", "A.jpg", "a.jpg"}},
        {"size", 1, true, {"img10.jpg", "B.jpg", "img2.jpg", "a.jpg", "A.jpg"}},
        {"size descending", 1, false, {"A.jpg", "a.jpg", "img2.jpg", "B.jpg", "img10.jpg"}},
        {"date", 2, true, {"img2.jpg", "img10.jpg", "B.jpg", "a.jpg", "A.jpg"}},
        {"date descending", 2, false, {"A.jpg", "a.jpg", "B.jpg", "img10.jpg", "img2.jpg"}},
    };
    Start();
    Manager->OpenFolder(Folder, true);
    for (const SortCase& c : cases) {
        // SetSort re-sorts the list already open; each case starts from the order the previous
        // case left.
        Manager->SetSort(c.Order, c.Ascend);
        EXPECT_EQ(Names(), c.Expected) << c.Title;
    }
}

// x.jpg and y.jpg tie at 5 bytes; only the ends are checked, since the order inside a tie is not
// asserted.
TEST_F(ImageList, SizeTiesStayTogetherAndDescendingReversesTheRest)
{
    Touch("x.jpg", 5);
    Touch("y.jpg", 5);
    Touch("big.jpg", 9);
    Touch("small.jpg", 1);
    Start();
    Manager->OpenFolder(Folder, true);
    Manager->SetSort(1, true);
    EXPECT_EQ(Names().first(), "small.jpg");
    EXPECT_EQ(Names().last(), "big.jpg");
    Manager->SetSort(1, false);
    EXPECT_EQ(Names().first(), "big.jpg");
    EXPECT_EQ(Names().last(), "small.jpg");
}

// Order 3 shuffles. With 40 files a shuffle equal to name order is too unlikely to matter, so the
// checks compare against the name order.
TEST_F(ImageList, RandomOrderIsKeptUntilAnotherOrderIsChosen)
{
    MakeNumbered(40);
    Start();
    Manager->OpenFolder(Folder, true);
    const QStringList byName = Names();
    Manager->SetSort(3, true);
    const QStringList shuffled = Names();
    EXPECT_NE(shuffled, byName);
    // A shuffle keeps every name: compared as sets, both lists hold the same files.
    EXPECT_EQ(QSet<QString>(shuffled.begin(), shuffled.end()), QSet<QString>(byName.begin(), byName.end()));
    Manager->SetSort(3, true);
    EXPECT_EQ(Names(), shuffled) << "choosing random again keeps the shuffle";
    Manager->SetSort(0, true);
    EXPECT_EQ(Names(), byName);
    Manager->SetSort(3, true);
    EXPECT_NE(Names(), shuffled) << "back to random shuffles anew";
}

// Sizes a=3, b=1, c=2 sort by size as b, c, a, so the current a.jpg moves from index 0 to index 2.
TEST_F(ImageList, ResortKeepsTheCurrentFileCurrent)
{
    Touch("a.jpg", 3);
    Touch("b.jpg", 1);
    Touch("c.jpg", 2);
    Start();
    Manager->OpenFile(Folder + "a.jpg");
    Settle();
    Manager->SetSort(1, true);
    Settle();
    EXPECT_EQ(Manager->Loader().CurrentName(), "a.jpg");
    // Loader and manager must agree on the new index after the re-sort.
    EXPECT_EQ(Manager->Loader().CurrentIndex(), 2);
    EXPECT_EQ(Manager->ImageIndex, 2);
    EXPECT_EQ(Shown.back(), "a.jpg") << "the current image is delivered anew";
}

TEST_F(ImageList, OpenFileSelectsItAndABareNameOpensInTheCurrentFolder)
{
    // The numbered files are img000.jpg to img004.jpg, as the expectations below read them.
    MakeNumbered(5);
    Start();
    Manager->OpenFile(Folder + "img003.jpg");
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 3);
    EXPECT_EQ(Manager->FileName, "img003.jpg");
    EXPECT_EQ(Shown, std::vector<QString>{"img003.jpg"});
    // Without a folder, the name is looked up in the folder already open.
    Manager->OpenFile("IMG001.JPG");  // no such name: a match without regard to case
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 1);
    EXPECT_EQ(Shown.back(), "img001.jpg");
}

// The properties window names the profile of the picture on screen: the
// current entry's, known once its decode has ended.
TEST_F(ImageList, TheCurrentPicturesProfileIsKnownOnceDecoded)
{
    Touch("a.jpg");
    Touch("b.jpg");
    // Only a.jpg has a profile; b.jpg's empty QByteArray differs from nullopt, which means nothing
    // is open.
    ProfileOf = [](const QString& path) { return path.endsWith("a.jpg") ? QByteArray("profile of a") : QByteArray(); };
    Start();
    EXPECT_EQ(Manager->CurrentSourceProfile(), std::nullopt) << "nothing open";
    Manager->OpenFile(Folder + "a.jpg");
    Settle();
    EXPECT_EQ(Manager->CurrentSourceProfile(), QByteArray("profile of a"));
    Manager->Next();
    Settle();
    EXPECT_EQ(Manager->CurrentSourceProfile(), QByteArray());
}

// Sizes 10 and 20 tell the two twins apart: the checks below read a file's size back from pixel
// (0,0) of its picture.
TEST_F(ImageList, NamesThatDifferOnlyInCaseAreDifferentFiles)
{
    Touch("img.bmp", 10);
    Touch("IMG.bmp", 20);
    Touch("other.bmp", 30);
    Start();
    for (const QString name : {"IMG.bmp", "img.bmp"}) {
        Manager->OpenFile(Folder + name);
        Settle();
        EXPECT_EQ(Manager->FileName, name);
        EXPECT_EQ(Manager->NameAt(Manager->ImageIndex), name);
        ASSERT_FALSE(Shown.empty());
        EXPECT_EQ(Shown.back(), name);
        // The mask keeps the colour bits and drops alpha, leaving the size the picture was made
        // from.
        EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFF, name == "IMG.bmp" ? 20u : 10u) << "the file's own picture";
    }
}

// A second start hands over a file written a moment ago, before the folder
// watch has told the loader about it.
TEST_F(ImageList, OpeningAFileMadeAfterTheScanReadsTheFolderAgain)
{
    // After the scan two files appear that the list does not hold yet. Count 5 is 3 + 2, and the
    // first three names keep their places.
    MakeNumbered(3);
    Start();
    Manager->OpenFile(Folder + Numbered(1));
    Settle();
    Touch("new.jpg", 5);
    // The twin differs from the current img001.jpg only in case. Its 6 bytes tell its picture from
    // the other's.
    Touch("IMG001.JPG", 6);  // a case twin of the current file
    Manager->OpenFile(Folder + "new.jpg");
    Settle();
    EXPECT_EQ(Manager->Count(), 5);
    EXPECT_EQ(Manager->FileName, "new.jpg");
    EXPECT_EQ(Manager->NameAt(Manager->ImageIndex), "new.jpg");
    EXPECT_EQ(Shown.back(), "new.jpg");
    EXPECT_EQ(Names().mid(0, 3), QStringList({Numbered(0), Numbered(1), Numbered(2)})) << "no position moved";
    Manager->OpenFile(Folder + "IMG001.JPG");
    Settle();
    EXPECT_EQ(Shown.back(), "IMG001.JPG");
    EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFF, 6u);
}

// b.jpg is position 1 in a list of the other folder, the same index as the picture before. Shown
// must still get a second entry, so a new list counts even at an unchanged index.
TEST_F(ImageList, AFileInAnotherFolderAtTheSamePositionIsShown)
{
    MakeNumbered(3);
    const QString other = Dir.path() + "/other/";
    QDir().mkpath(other);
    for (const char* name : {"a.jpg", "b.jpg"}) {
        QFile f(other + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Start();
    Manager->OpenFile(Folder + Numbered(1));
    Settle();
    Manager->OpenFile(other + "b.jpg");  // position 1 again, in a new list
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 1);
    EXPECT_EQ(Shown, (std::vector<QString>{Numbered(1), "b.jpg"}));
}

// A hidden file is never admitted, so the position stays -1 and nothing is shown.
TEST_F(ImageList, OpeningAFileTheListDoesNotHoldShowsNothing)
{
    MakeNumbered(3);
    Touch(".hidden.jpg");
    Start();
    Manager->OpenFile(Folder + ".hidden.jpg");
    Settle();
    EXPECT_EQ(Manager->ImageIndex, -1);
    EXPECT_TRUE(Shown.empty());
    // From position -1, Next goes to index 0.
    Manager->Next();  // no current entry: next goes to the first
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 0);
}

// With three files, Prev at 0 stays at 0. Two Next calls reach the last entry, and a third leaves
// both the manager and the loader at 2.
TEST_F(ImageList, NextAndPrevStopAtTheEnds)
{
    MakeNumbered(3);
    Start();
    Manager->OpenFolder(Folder, true);
    Settle();
    Manager->Prev();
    EXPECT_EQ(Manager->ImageIndex, 0);
    Manager->Next();
    Manager->Next();
    EXPECT_TRUE(Manager->IsLast());
    Manager->Next();
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 2);
    EXPECT_EQ(Manager->Loader().CurrentIndex(), 2);
}

struct DeleteCase {
    const char* Title;
    int Files;
    int Current;
    // ExpectedName is the neighbour that takes the deleted file's place.
    QString ExpectedName;  // empty: the view clears
    int ExpectedIndex;
};

TEST_F(ImageList, DeleteMovesTheFileToTheTrashAndShowsTheNeighbour)
{
    // Deleting the last of three (index 2) shows the one before at 1. Deleting the middle one
    // shows the next, which slides into index 1. Deleting the only one leaves -1.
    const DeleteCase cases[] = {
        {"the only image", 1, 0, "", -1},
        {"the last image", 3, 2, "img001.jpg", 1},
        {"a middle image", 3, 1, "img002.jpg", 1},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // Each case starts with a fresh folder and an empty data folder, which is where the trash
        // checked below lives.
        QDir(Folder).removeRecursively();
        QDir(Dir.path() + "/data").removeRecursively();
        QDir().mkpath(Folder);
        MakeNumbered(c.Files);
        Start();
        Manager->OpenFile(Folder + Numbered(c.Current));
        Settle();
        // Cleared so that Shown.front() is the first showing after the delete.
        Shown.clear();
        Manager->DeleteCurrent();
        Settle();
        EXPECT_FALSE(QFileInfo::exists(Folder + Numbered(c.Current)));
        // The trash keeps the file under files/ and a .trashinfo record under info/, the
        // freedesktop trash layout.
        const QString trash = Dir.path() + "/data/Trash/";
        EXPECT_TRUE(QFileInfo::exists(trash + "files/" + Numbered(c.Current)));
        EXPECT_TRUE(QFileInfo::exists(trash + "info/" + Numbered(c.Current) + ".trashinfo"));
        EXPECT_EQ(Manager->Count(), c.Files - 1);
        EXPECT_EQ(Manager->FileName, c.ExpectedName);
        EXPECT_EQ(Manager->ImageIndex, c.ExpectedIndex);
        EXPECT_EQ(Manager->Loader().CurrentIndex(), c.ExpectedIndex);
        ASSERT_FALSE(Shown.empty());
        EXPECT_EQ(Shown.front(), c.ExpectedName);
        // Dropped so the next case's Start builds a new manager over the new folder.
        Manager.reset();
    }
}

// RemoveCurrent takes the entry off the list but leaves the file on disk.
TEST_F(ImageList, RemoveCurrentKeepsTheFile)
{
    MakeNumbered(2);
    Start();
    Manager->OpenFile(Folder + Numbered(0));
    Settle();
    Manager->RemoveCurrent();
    Settle();
    EXPECT_TRUE(QFileInfo::exists(Folder + Numbered(0)));
    EXPECT_EQ(Names(), QStringList{Numbered(1)});
}

// Only a file that really left the folder leaves the list: a failed or
// empty operation keeps the entry current and shows nothing else.
TEST_F(ImageList, AFailedOperationKeepsTheEntryCurrent)
{
    MakeNumbered(3);
    Start();
    Manager->OpenFile(Folder + Numbered(1));
    Settle();
    Shown.clear();
    QFile::remove(Folder + Numbered(1));  // vanished behind the viewer's back
    // Deleting a file that no longer exists fails and reports an error text.
    const TFileOpResult gone = Manager->DeleteCurrent();
    EXPECT_FALSE(gone.Ok);
    EXPECT_FALSE(gone.Error.isEmpty());
    TFileOpResult unchanged;
    // Ok with Unchanged: the operation reports success but nothing moved, so the entry stays.
    unchanged.Ok = unchanged.Unchanged = true;
    EXPECT_TRUE(Manager->RemoveCurrentWith([&](const QString&) { return unchanged; }).Ok);
    Settle();
    EXPECT_EQ(Manager->FileName, Numbered(1));
    EXPECT_EQ(Manager->Count(), 3);
    EXPECT_TRUE(Shown.empty());

    // The operation gets the current file's path; on success the next
    // entry takes the position.
    QString asked;
    // The operation records the path it is handed and reports plain success.
    const TFileOpResult moved = Manager->RemoveCurrentWith([&](const QString& path) {
        asked = path;
        TFileOpResult r;
        r.Ok = true;
        return r;
    });
    EXPECT_TRUE(moved.Ok);
    EXPECT_EQ(asked, Folder + Numbered(1));
    Settle();
    EXPECT_EQ(Manager->FileName, Numbered(2));
    EXPECT_EQ(Names(), (QStringList{Numbered(0), Numbered(2)}));
}

// Order 7 names no sort, so Sort leaves c, a, b as they were.
TEST(FileSort, OrdersOutsideTheTableLeaveTheListAlone)
{
    TFileList files;
    for (const char* name : {"c", "a", "b"})
        files.push_back({name, std::make_shared<TBufImage>()});
    TFileSort(7, true).Sort(files);
    EXPECT_EQ(files[0].Name, "c");
    EXPECT_EQ(files[2].Name, "b");
}

// An animated GIF is decoded once, with its slot, on the loader's thread: the
// player gets those frames even when the file is gone by the time the
// animation is handed over (a second read of the file would find nothing).
TEST_F(ImageList, AnAnimationIsDecodedOnceWithItsSlot)
{
    // The external convert tool writes a two-frame 8x8 GIF, so the test needs that tool installed.
    QProcess convert;
    convert.start("convert", {"-size", "8x8", "xc:red", "xc:blue", Folder + "two.gif"});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0);
    // The load function decodes and then deletes the file. Only the frames decoded with the slot
    // can reach OnAnimation.
    Manager = std::make_unique<TImageManager>(
        TDecodeParams(),
        [this](TLoaderMessage message) {
            std::lock_guard lock(QueueLock);
            Queue.push_back(std::move(message));
        },
        [](TBufImage* slot, const QString& path, bool) {
            LoadSlot(slot, path, TDecodeParams());
            QFile::remove(path);
        });
    int deliveries = 0;
    int frames = -1;
    // A null animation counts as 0 frames, so a delivery without frames fails the 2-frame check.
    Manager->OnAnimation = [&](TImageManager*, std::unique_ptr<TGifAnimation> animation) {
        ++deliveries;
        frames = animation ? animation->FrameCount() : 0;
    };
    Manager->OpenFile(Folder + "two.gif");
    Settle();
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(frames, 2);
}

// An animation handed over once is read again when it is shown again, with
// the loader's decode and so its colour settings: both showings have the
// same converted frames.
TEST_F(ImageList, AnAnimationReadAgainKeepsItsColours)
{
    QProcess convert;
    // Two frames of known colours; the first pixel's red of 200 should change once converted to
    // the monitor profile.
    convert.start("convert", {"-size", "8x8", "xc:rgb(200,60,40)", "xc:rgb(40,90,200)", Folder + "a.gif"});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0);
    Touch("b.jpg");
    TDecodeParams managed;
    managed.ManageColor = true;
    QFile adobe("/usr/share/color/icc/colord/AdobeRGB1998.icc");
    ASSERT_TRUE(adobe.open(QIODevice::ReadOnly));
    // A wide-gamut monitor profile read from disk makes colour management move the frame colours.
    managed.MonitorProfile = adobe.readAll();
    Manager = std::make_unique<TImageManager>(
        managed,
        [this](TLoaderMessage message) {
            std::lock_guard lock(QueueLock);
            Queue.push_back(std::move(message));
        },
        [managed](TBufImage* slot, const QString& path, bool) { LoadSlot(slot, path, managed); });
    std::vector<QRgb> firstPixels;
    Manager->OnAnimation = [&](TImageManager*, std::unique_ptr<TGifAnimation> animation) {
        ASSERT_TRUE(animation);
        firstPixels.push_back(animation->Frame(0).pixel(0, 0));
    };
    Manager->OpenFile(Folder + "a.gif");
    Settle();
    // Next then Prev shows a.gif a second time, which gives a second delivery to compare with the
    // first.
    Manager->Next();
    Settle();
    Manager->Prev();
    Settle();
    ASSERT_EQ(firstPixels.size(), 2u);
    EXPECT_NE(qRed(firstPixels[0]), 200) << "converted into the monitor's colours";
    EXPECT_EQ(firstPixels[1], firstPixels[0]);
}
