// The loader thread: decode order, the prefetch window, eviction, the folder
// watch and refresh, with a real thread over a real folder.

#include <QFileInfo>
#include <condition_variable>
#include <cstdio>

#include "LoaderFixture.h"
#include "decode/DecodeThreads.h"

using Loader = LoaderFixture;

// Radius 2 around position 10 gives a window of 8 to 12. The current 10 is decoded first, then 8,
// 9, 11 and 12 from the low end, and at most 2·2+1 = 5 pictures are held.
TEST_F(Loader, OpeningDecodesTheCurrentFirstThenTheWindowFromItsLowEnd)
{
    MakeNumbered(100);
    Start(2);
    Manager->OpenFile(Folder + Numbered(10));
    EXPECT_EQ(TakeDecoded(), NumberedNames({10, 8, 9, 11, 12}));
    ASSERT_EQ(Posted.size(), 1u) << "the current image is posted once; prefetched ones are not";
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(10)});
    EXPECT_LE(MostPictures, 5);
}

// The loop counts as idle while the posted picture is untaken, so WaitIdle returns with only
// position 5 decoded.
TEST_F(Loader, NeighboursWaitUntilTheMainThreadHasTakenThePostedPicture)
{
    MakeNumbered(10);
    Start(2);
    Manager->OpenFile(Folder + Numbered(5));
    // The loop holds (and counts as idle) until the posted picture is handled.
    ASSERT_TRUE(Manager->Loader().WaitIdle(std::chrono::seconds(10)));
    {
        std::lock_guard lock(DecodeLock);
        EXPECT_EQ(Decoded, NumberedNames({5})) << "no neighbour decoded before the picture was taken";
    }
    // TakeDecoded lets the posted message be handled, after which the other four positions of the
    // window follow.
    EXPECT_EQ(TakeDecoded(), NumberedNames({5, 3, 4, 6, 7})) << "handling the message lets the prefetch go on";
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(5)});
}

// The plug-ins learn through GetDecodeThreads how many threads a decode may
// use: the picture the user waits for all (0: the plug-in's choice), a
// neighbour decoded ahead one.
TEST_F(Loader, NeighboursDecodeOnOneThreadTheCurrentPictureOnAll)
{
    // Each decode records its file and GetDecodeThreads. Opening 10 gives 0 for 10, then 1 each
    // for 8, 9, 11 and 12. Next shows the prefetched 11 and adds only 13. GoTo 16 gives 0 for 16,
    // then 1 each for the window's new 14, 15, 17 and 18.
    MakeNumbered(20);
    std::mutex lock;
    std::vector<std::pair<QString, int>> threads;
    BeforeDecode = [&](const QString& path) {
        std::lock_guard guard(lock);
        threads.emplace_back(path.mid(path.lastIndexOf('/') + 1), GetDecodeThreads());
    };
    Start(2);
    Manager->OpenFile(Folder + Numbered(10));
    Settle();
    Manager->Next();
    Settle();
    Manager->GoTo(16);
    Settle();
    std::lock_guard guard(lock);
    const std::vector<std::pair<QString, int>> expected = {
        {Numbered(10), 0}, {Numbered(8), 1},  {Numbered(9), 1},  {Numbered(11), 1}, {Numbered(12), 1},
        {Numbered(13), 1}, {Numbered(16), 0}, {Numbered(14), 1}, {Numbered(15), 1}, {Numbered(17), 1},
        {Numbered(18), 1}};
    EXPECT_EQ(threads, expected);
    // Outside any decode the call returns 0.
    EXPECT_EQ(GetDecodeThreads(), 0) << "the test's own thread";
}

// Next shows the prefetched 11 from the main thread with no post. The window slides to 9–13, so 13
// is the one new decode and 8 leaves.
TEST_F(Loader, SteppingShowsThePrefetchedNeighbourAtOnceAndSlidesTheWindow)
{
    MakeNumbered(100);
    Start(2);
    Manager->OpenFile(Folder + Numbered(10));
    ClearRecords();
    Manager->Next();
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(11)}) << "shown by the main thread at once";
    EXPECT_EQ(TakeDecoded(), NumberedNames({13}));
    EXPECT_TRUE(Posted.empty());
    EXPECT_EQ(DecodedPositions(), (std::vector<int>{9, 10, 11, 12, 13}));
}

// A jump to 60 shares nothing with the old window 8–12, so all of it goes and 58–62 is decoded,
// the current 60 first.
TEST_F(Loader, JumpingFarEvictsTheOldWindowAndFillsTheNewOne)
{
    MakeNumbered(100);
    Start(2);
    Manager->OpenFile(Folder + Numbered(10));
    ClearRecords();
    Manager->GoTo(60);
    EXPECT_EQ(TakeDecoded(), NumberedNames({60, 58, 59, 61, 62}));
    EXPECT_EQ(DecodedPositions(), (std::vector<int>{58, 59, 60, 61, 62}));
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(60)});
    EXPECT_LE(MostPictures, 5);
}

// The decode of position 10 is held open until the test has stepped five times, to 15.
TEST_F(Loader, FastSteppingSkipsThePositionsPassed)
{
    MakeNumbered(30);
    std::mutex gate;
    std::condition_variable opened;
    bool started = false;
    bool release = false;
    BeforeDecode = [&](const QString& path) {
        if (!path.endsWith(Numbered(10)))
            return;
        // started tells the test thread that the decode is inside; the decode then waits for
        // release.
        std::unique_lock lock(gate);
        started = true;
        opened.notify_all();
        opened.wait(lock, [&] { return release; });
    };
    Start(2);
    Manager->OpenFile(Folder + Numbered(10));
    {
        // Step on while the loader is inside the decode of position 10.
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return started; });
    }
    for (int i = 0; i < 5; ++i)
        Manager->Next();
    {
        std::lock_guard lock(gate);
        release = true;
    }
    opened.notify_all();
    // 10 finishes and 15 comes next. The window 13–17 follows from its low end, and 11 and 12 are
    // never decoded.
    EXPECT_EQ(TakeDecoded(), NumberedNames({10, 15, 13, 14, 16, 17}));
    EXPECT_EQ(Manager->ImageIndex, 15);
    EXPECT_EQ(Shown.back(), Numbered(15));
}

// Pictures take as many bytes as their files; the budget is 1000 bytes. A
// measure function tells the sizes before decoding; without one a neighbour
// is taken to be as large as the current picture until its decode tells,
// and is dropped again when it does not fit.
TEST_F(Loader, TheWindowsPicturesStayWithinTheBudgetNearestFirst)
{
    // 400 + 400 = 800 fits in 1000, but a second neighbour would make 1200, so only 6 joins 5.
    // With a current picture of 200 bytes, guessed neighbours look like 200 each and more are
    // decoded; once their true 400 is known, 200 + 400 + 400 = 1000 is what stays and the
    // farthest, 3, goes.
    const struct {
        const char* Title;
        bool Measured;
        qint64 CurrentSize;         // position 5; the others 400
        std::vector<int> Decoded;  // in this order
        std::vector<int> Kept;
        int MostHeldWhileDecoding;
    } cases[] = {
        {"sizes known from the headers", true, 400, {5, 6}, {5, 6}, 1},
        {"sizes guessed from the current picture", false, 400, {5, 6}, {5, 6}, 1},
        {"guessed too small: the farthest goes again", false, 200, {5, 3, 4, 6}, {4, 5, 6}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        for (int i = 0; i < 10; ++i)
            Touch(Numbered(i), i == 5 ? c.CurrentSize : 400);
        MostPictures = 0;
        // A measure of -1 leaves the size unknown until the decode.
        Start(2, [&c](const QString& path) { return c.Measured ? PictureBytes(path) : int64_t(-1); });
        Manager->Loader().SetPrefetchBudget(1000);
        Manager->OpenFile(Folder + Numbered(5));
        std::vector<QString> decoded;
        for (const int p : c.Decoded)
            decoded.push_back(Numbered(p));
        EXPECT_EQ(TakeDecoded(), decoded);
        EXPECT_EQ(DecodedPositions(), c.Kept);
        EXPECT_EQ(MostPictures, c.MostHeldWhileDecoding);
        Manager.reset();
    }
}

// An animation holds every frame: as a prefetched neighbour its frames count
// in the budget, and as the current entry they still count once the view
// plays them. Pictures of 400 bytes, animations of two such frames, a budget
// of 1000 bytes.
TEST_F(Loader, AnAnimationsFramesCountInTheBudget)
{
    // The animation's two frames make 800 bytes. As neighbour 6 they make 400 + 800 > 1000, so 6
    // is decoded and dropped. As the current 5 they leave no room for any 400-byte neighbour.
    const struct {
        const char* Title;
        int Animated;  // the position of the one animation
        std::vector<int> Decoded;
        std::vector<int> Kept;
    } cases[] = {
        {"a neighbour whose frames do not fit beside the current picture", 6, {5, 6}, {5}},
        {"a current animation that leaves no room for neighbours", 5, {5}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        for (int i = 0; i < 10; ++i)
            Touch(Numbered(i), 400);
        // Every file has one frame except the case's animated position, which has two.
        FramesOf = [&c](const QString& path) { return path.endsWith(Numbered(c.Animated)) ? 2 : 1; };
        Start(2, [](const QString& path) { return PictureBytes(path); });
        Manager->Loader().SetPrefetchBudget(1000);
        Manager->OpenFile(Folder + Numbered(5));
        std::vector<QString> decoded;
        for (const int p : c.Decoded)
            decoded.push_back(Numbered(p));
        EXPECT_EQ(TakeDecoded(), decoded);
        EXPECT_EQ(DecodedPositions(), c.Kept);
        Manager.reset();
    }
}

// After Next, 6 is current, and holding 5, 6 and 7 would make 1200 > 1000. Position 5 is released
// before 7 is decoded, which MostPictures of 1 bears out.
TEST_F(Loader, SteppingWithinTheBudgetDropsTheOneLeftBehindFirst)
{
    for (int i = 0; i < 10; ++i)
        Touch(Numbered(i), 400);
    Start(2, [](const QString& path) { return PictureBytes(path); });
    Manager->Loader().SetPrefetchBudget(1000);
    Manager->OpenFile(Folder + Numbered(5));
    ClearRecords();
    MostPictures = 0;
    Manager->Next();
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(6)});
    EXPECT_EQ(TakeDecoded(), NumberedNames({7}));
    EXPECT_EQ(DecodedPositions(), (std::vector<int>{6, 7}));
    EXPECT_EQ(MostPictures, 1) << "position 5 went before 7 was decoded";
}

struct WindowCase {
    const char* Title;
    // Out-of-range radii are adjusted by the loader, as the cases show.
    int Radius;  // as given to SetBufferRadius
    int Files;
    int Open;
    std::vector<int> Expected;  // decode order
};

TEST_F(Loader, WindowSizeAndClipping)
{
    // The window is clipped at the list's ends. Radii 11 and -1 both act as 1. Radius 10 around 15
    // of 30 spans 5 to 25, decoded from the low end after the current.
    const WindowCase cases[] = {
        {"first position: only the entries after it", 2, 10, 0, {0, 1, 2}},
        {"last position", 2, 10, 9, {9, 7, 8}},
        {"radius 0: the current entry alone", 0, 10, 5, {5}},
        {"radius 11 is taken as 1", 11, 10, 5, {5, 4, 6}},
        {"radius -1 is taken as 1", -1, 10, 5, {5, 4, 6}},
        {"radius 10", 10, 30, 15, {15, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21,
                                   22, 23, 24, 25}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        MakeNumbered(c.Files);
        // Radius 0 is passed as it stands, and the case expects the current entry alone.
        Start(c.Radius);
        Manager->OpenFile(Folder + Numbered(c.Open));
        std::vector<QString> expected;
        for (int p : c.Expected)
            expected.push_back(Numbered(p));
        EXPECT_EQ(TakeDecoded(), expected);
        Manager.reset();
    }
}

// Refresh decodes the current 1 first, then its radius-1 neighbours 0 and 2. The 77-byte rewrite
// shows as 77 in the new picture's first pixel.
TEST_F(Loader, RefreshDecodesTheCurrentFileAgainAndShowsItsNewContent)
{
    MakeNumbered(3);
    Start(1);
    Manager->OpenFile(Folder + Numbered(1));
    ClearRecords();
    Touch(Numbered(1), 77);  // new content on disk
    Manager->Refresh();
    EXPECT_EQ(TakeDecoded(), NumberedNames({1, 0, 2}));
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(1)});
    EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFF, 77u);
}

// The file deleted by another program just before the refresh, before the
// folder watch noticed: the refresh ends as the watch would.
TEST_F(Loader, RefreshAfterTheCurrentFileWasDeletedShowsItsNeighbour)
{
    // A deleted middle entry is replaced by the next, which takes index 1. A deleted last entry is
    // replaced by the one before, at index 2. Deleting the only entry leaves -1.
    const struct {
        const char* Title;
        int Files;
        int Open;
        QString Shown;  // and current
        int Index;
    } cases[] = {
        {"a middle one: the next takes its place", 4, 1, Numbered(2), 1},
        {"the last one: the one before it", 4, 3, Numbered(2), 2},
        {"the only one: nothing", 1, 0, QString(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        MakeNumbered(c.Files);
        Start(1);
        // An hour's poll keeps the watch from seeing the deletion, so Refresh alone must handle
        // the gone file.
        Manager->Loader().SetWatchPollInterval(std::chrono::hours(1));
        Manager->OpenFile(Folder + Numbered(c.Open));
        ClearRecords();
        ASSERT_TRUE(QFile::remove(Folder + Numbered(c.Open)));
        Manager->Refresh();
        const std::vector<QString> decoded = TakeDecoded();
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), Numbered(c.Open)), 0) << "the gone file is not decoded";
        EXPECT_EQ(Shown, std::vector<QString>{c.Shown});
        EXPECT_EQ(Manager->Count(), c.Files - 1);
        EXPECT_EQ(Manager->ImageIndex, c.Index);
        EXPECT_EQ(Manager->FileName, c.Shown);
        EXPECT_EQ(Manager->Loader().CurrentName(), c.Shown);
        Manager.reset();
    }
}

// With a 20 ms poll the new a.jpg joins at the end of the list and not in name order, while
// notes.txt is never admitted.
TEST_F(Loader, AFileCopiedInAppearsAtTheEnd)
{
    Touch("b.jpg");
    Touch("c.jpg");
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFolder(Folder, true);
    Settle();
    Touch("a.jpg");
    Touch("notes.txt");
    ASSERT_TRUE(Eventually([&] { return Manager->Count() == 3; }));
    EXPECT_EQ(Names(), QStringList({"b.jpg", "c.jpg", "a.jpg"})) << "not sorted in";
}

// When the current file is removed, the entry now at its index, img002, is shown at index 1.
TEST_F(Loader, TheCurrentFileRemovedFromOutsideShowsTheImageNowInItsPlace)
{
    MakeNumbered(4);
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFile(Folder + Numbered(1));
    ClearRecords();
    ASSERT_TRUE(QFile::remove(Folder + Numbered(1)));
    ASSERT_TRUE(Eventually([&] { return Manager->Count() == 3 && !Shown.empty(); }));
    EXPECT_EQ(Shown, std::vector<QString>{Numbered(2)});
    EXPECT_EQ(Manager->ImageIndex, 1);
}

// Removing an entry before the current one moves the current img003 from index 3 to 2, and nothing
// new is shown.
TEST_F(Loader, EntriesVanishingBeforeTheCurrentKeepTheSameFileCurrent)
{
    MakeNumbered(5);
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFile(Folder + Numbered(3));
    ClearRecords();
    ASSERT_TRUE(QFile::remove(Folder + Numbered(0)));
    ASSERT_TRUE(Eventually([&] { return Manager->Count() == 4; }));
    EXPECT_EQ(Manager->Loader().CurrentName(), Numbered(3));
    EXPECT_EQ(Manager->Loader().CurrentIndex(), 2);
    EXPECT_TRUE(Shown.empty()) << "nothing else is shown in its place";
}

// a and b vanish, so c moves from index 2 to 0. OnListChanged fires, and Next from c reaches d.
TEST_F(Loader, AfterARescanTheManagersPositionFollowsTheLoaders)
{
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        Touch(name);
    Start();
    int changes = 0;
    Manager->OnListChanged = [&](TImageManager*) { ++changes; };
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFile(Folder + "c.jpg");
    ClearRecords();
    ASSERT_TRUE(QFile::remove(Folder + "a.jpg"));
    ASSERT_TRUE(QFile::remove(Folder + "b.jpg"));
    ASSERT_TRUE(Eventually([&] { return Manager->Count() == 2 && Manager->ImageIndex == 0; }));
    EXPECT_EQ(Manager->FileName, "c.jpg");
    EXPECT_GE(changes, 1) << "the window is told, for its position bar and caption";
    EXPECT_TRUE(Shown.empty()) << "the picture on screen stays";
    Manager->Next();
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 1);
    EXPECT_EQ(Shown, std::vector<QString>{"d.jpg"});
    Manager->Prev();
    Settle();
    EXPECT_EQ(Manager->ImageIndex, 0);
    EXPECT_EQ(Shown.back(), "c.jpg");
}

// The later IMG.bmp differs from img.bmp only in case, yet joins at the end as a separate entry.
TEST_F(Loader, ACaseTwinMadeLaterJoinsTheList)
{
    Touch("img.bmp");
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFolder(Folder, true);
    Settle();
    Touch("IMG.bmp");
    ASSERT_TRUE(Eventually([&] { return Manager->Count() == 2; }));
    EXPECT_EQ(Names(), QStringList({"img.bmp", "IMG.bmp"}));
}

// A rename is seen as a removal plus a new name, so the renamed file goes to the end.
TEST_F(Loader, ARenameIsARemovalPlusANewEntryAtTheEnd)
{
    MakeNumbered(3);
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFolder(Folder, true);
    Settle();
    ASSERT_TRUE(QFile::rename(Folder + Numbered(0), Folder + "zz-renamed.jpg"));
    ASSERT_TRUE(Eventually([&] { return Names().contains("zz-renamed.jpg"); }));
    EXPECT_EQ(Names(), QStringList({Numbered(1), Numbered(2), "zz-renamed.jpg"}));
}

// When the folder's last file goes, one empty name is shown and the position becomes -1.
TEST_F(Loader, AFolderEmptiedFromOutsideClearsTheView)
{
    MakeNumbered(1);
    Start();
    Manager->Loader().SetWatchPollInterval(std::chrono::milliseconds(20));
    Manager->OpenFolder(Folder, true);
    Settle();
    Shown.clear();
    ASSERT_TRUE(QFile::remove(Folder + Numbered(0)));
    ASSERT_TRUE(Eventually([&] { return !Shown.empty(); }));
    EXPECT_EQ(Shown, std::vector<QString>{QString()});
    EXPECT_EQ(Manager->ImageIndex, -1);
    EXPECT_EQ(Manager->FileName, QString());
}

// A file another program rewrites (written and closed, or a new file renamed
// over it) is decoded again, once: the current one in place of the picture
// shown (SlotReplaced, no new showing), a neighbour in the window for later.
TEST_F(Loader, ARewrittenFileIsDecodedAgain)
{
    // Radius 1 around position 1 holds 0, 1 and 2. Rewriting 1 replaces the picture on screen,
    // while rewriting 0 or 2 only renews a neighbour.
    const struct {
        const char* Title;
        int Rewritten;
        bool ByRename;
        bool Replaces;
    } cases[] = {
        {"the current one, written in place", 1, false, true},
        {"the current one, a new file renamed over it", 1, true, true},
        {"a neighbour in the window, written in place", 2, false, false},
        {"a neighbour in the window, a new file renamed over it", 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        QDir(Folder).removeRecursively();
        QDir().mkpath(Folder);
        MakeNumbered(4);
        Start(1);
        // With an hour's poll, only the watch's own events can bring the rewrite in.
        Manager->Loader().SetWatchPollInterval(std::chrono::hours(1));
        std::vector<QString> replaced;
        // A replaced slot is taken straight into ShownPicture, and the manager's file name is
        // recorded.
        Manager->OnReplaced = [&](TImageManager* m, const std::shared_ptr<TBufImage>& slot) {
            replaced.push_back(m->FileName);
            m->TakePicture(slot, &ShownPicture);
        };
        Manager->OpenFile(Folder + Numbered(1));
        ClearRecords();
        const QString target = Folder + Numbered(c.Rewritten);
        // A rename writes new.tmp first and then moves it over the target with POSIX rename, as
        // the by-rename cases need.
        const QString written = c.ByRename ? Folder + "new.tmp" : target;
        {
            QFile f(written);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // 88 bytes, so the new picture's first pixel reads 88.
            f.write(QByteArray(88, 'y'));
        }
        if (c.ByRename)
            ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(target).constData()), 0);
        std::vector<QString> decoded;
        // Decodes are collected until one arrives; after Settle any late extra decode is added, so
        // a second decode of the same file would fail the check.
        ASSERT_TRUE(Eventually([&] {
            for (const QString& name : TakeDecoded())
                decoded.push_back(name);
            return !decoded.empty();
        }));
        Settle();
        for (const QString& name : TakeDecoded())
            decoded.push_back(name);
        EXPECT_EQ(decoded, std::vector<QString>{Numbered(c.Rewritten)});
        EXPECT_EQ(RewrittenTold(), QStringList{target}) << "the main thread hears of it";
        EXPECT_TRUE(Shown.empty()) << "no new showing";
        EXPECT_EQ(replaced, c.Replaces ? std::vector<QString>{Numbered(1)} : std::vector<QString>{});
        if (c.Replaces)
            EXPECT_EQ(ShownPicture.pixel(0, 0) & 0xFFFFFF, 88u) << "the new content";
        Manager.reset();
    }
}

// A file out of the window rewritten is not decoded, but the main thread
// hears of it (its thumbnail is out of date).
TEST_F(Loader, ARewrittenFileOutOfTheWindowIsToldNotDecoded)
{
    // Radius 1 around position 1 holds 0 to 2, so position 4 lies outside the window.
    MakeNumbered(6);
    Start(1);
    Manager->Loader().SetWatchPollInterval(std::chrono::hours(1));
    Manager->OpenFile(Folder + Numbered(1));
    ClearRecords();
    {
        QFile f(Folder + Numbered(4));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(88, 'y'));
    }
    // Told by full path, like the in-window case; nothing is decoded and nothing shown.
    ASSERT_TRUE(Eventually([&] { return !RewrittenTold().isEmpty(); }));
    Settle();
    EXPECT_EQ(RewrittenTold(), QStringList{Folder + Numbered(4)});
    EXPECT_TRUE(TakeDecoded().empty());
    EXPECT_TRUE(Shown.empty());
}
