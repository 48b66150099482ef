// The date order by the date a photo was taken: the EXIF date read from a
// file's head, the order it gives with file times standing in for missing
// dates, and the loader's background pass that sorts again when the dates
// are in, the current picture staying current.

#include <QDateTime>
#include <QProcess>
#include <QTimeZone>

#include "LoaderFixture.h"
#include "imagelist/DateTaken.h"
#include "imagelist/TFileSort.h"

namespace {

constexpr int64_t NanosPerMs = 1'000'000;

// Writes small JPEGs with Pillow: name, DateTimeOriginal (none when empty),
// SubSecTimeOriginal and OffsetTimeOriginal (none when empty), and whether
// the EXIF block is the first segment (else Pillow's JFIF segment comes
// first), or behind 80,000 bytes of comments, out of the head's reach
// ("far").
bool MakeJpegs(const QString& folder, const QStringList& fixtures)
{
    const char* script = R"PY(
import sys
from PIL import Image
folder = sys.argv[1]
for entry in sys.argv[2:]:
    name, date, subsec, offset, layout = entry.split("|")
    exif = Image.Exif()
    sub = {}
    if date:
        sub[0x9003] = date
    if subsec:
        sub[0x9291] = subsec
    if offset:
        sub[0x9011] = offset
    exif[0x8769] = sub
    path = f"{folder}/{name}"
    Image.new("RGB", (8, 8), (90, 120, 200)).save(path, quality=90, exif=exif.tobytes())
    data = open(path, "rb").read()
    app0 = 4 + int.from_bytes(data[4:6], "big")
    if layout == "first":
        open(path, "wb").write(data[:2] + data[app0:])
    if layout == "far":  # two comments of 40000 bytes before the EXIF block
        comment = b"\xff\xfe" + (40002).to_bytes(2, "big") + b"c" * 40000
        open(path, "wb").write(data[:app0] + comment * 2 + data[app0:])
)PY";
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", script, folder} + fixtures);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

int64_t Local(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss").toMSecsSinceEpoch() * NanosPerMs;
}

} // namespace

TEST(DateTaken, ReadFromTheHeadOfAJpeg)
{
    QTemporaryDir dir;
    const struct {
        const char* Fixture;
        int64_t Expected;
    } cases[] = {
        {"plain.jpg|2021:05:01 10:00:00|||jfif", Local("2021-05-01 10:00:00")},
        {"first.jpg|2021:05:01 10:00:00|||first", Local("2021-05-01 10:00:00")},
        {"subsec.jpg|2021:05:01 10:00:00|25||jfif", Local("2021-05-01 10:00:00") + 250 * NanosPerMs},
        {"offset.jpg|2021:05:01 10:00:00||+09:00|jfif",
         QDateTime(QDate(2021, 5, 1), QTime(1, 0), QTimeZone::utc()).toMSecsSinceEpoch() * NanosPerMs},
        {"blank.jpg|    :  :     :  :  |||jfif", 0},
        {"nodate.jpg||||jfif", 0},
        {"far.jpg|2021:05:01 10:00:00|||far", 0},
    };
    QStringList fixtures;
    for (const auto& c : cases)
        fixtures << c.Fixture;
    ASSERT_TRUE(MakeJpegs(dir.path(), fixtures));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fixture);
        const QString name = QString::fromLatin1(c.Fixture).section('|', 0, 0);
        EXPECT_EQ(DateTaken::OfFile(dir.path() + "/" + name), c.Expected);
    }
    EXPECT_EQ(DateTaken::OfFile(dir.path() + "/missing.jpg"), 0);
    EXPECT_EQ(DateTaken::FromJpegHead(QByteArray("\xFF\xD8\xFF\xE1\x00", 5)), 0) << "a head cut short";
}

TEST(DateTaken, OrderWithFileTimesForMissingDates)
{
    struct Entry {
        const char* Name;
        int64_t Taken;     // 0: none
        int64_t FileTime;
    };
    const struct {
        const char* Title;
        bool Ascend;
        std::vector<Entry> Entries;
        QStringList Expected;
    } cases[] = {
        {"dates before file times", true,
         {{"a", 300, 1}, {"b", 100, 9}, {"c", 200, 5}}, {"b", "c", "a"}},
        {"a missing date takes the file time", true,
         {{"a", 300, 1}, {"b", 0, 150}, {"c", 100, 999}}, {"c", "b", "a"}},
        {"equal dates keep the name order", true,
         {{"d", 100, 4}, {"b", 100, 3}, {"c", 100, 2}, {"a", 50, 1}}, {"a", "b", "c", "d"}},
        {"sub-second dates", true,
         {{"a", 1'000'000'250'000'000, 0}, {"b", 1'000'000'000'000'000, 0}, {"c", 1'000'000'100'000'000, 0}},
         {"b", "c", "a"}},
        {"descending reverses every pair", false,
         {{"a", 300, 1}, {"b", 0, 150}, {"c", 100, 999}, {"d", 100, 0}}, {"a", "b", "d", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        // Both input orders give the one result.
        for (bool reversed : {false, true}) {
            TFileList files;
            for (const Entry& e : c.Entries) {
                TFileEntry entry{e.Name, std::make_shared<TBufImage>()};
                entry.Slot->LastWriteTime = e.FileTime;
                entry.TakenTime = e.Taken;
                entry.TakenRead = true;
                files.push_back(std::move(entry));
            }
            if (reversed)
                std::reverse(files.begin(), files.end());
            TFileSort(TFileSort::ByDate, c.Ascend, {.DateTaken = true}).Sort(files);
            QStringList order;
            for (const TFileEntry& e : files)
                order << e.Name;
            EXPECT_EQ(order.join(' ').toStdString(), c.Expected.join(' ').toStdString());
        }
    }
}

using DateTakenList = LoaderFixture;

// The file times give one order at once; when the dates are in, the list
// follows them, the picture on screen stays current at its new position and
// the manager learns the new index.
TEST_F(DateTakenList, TheOrderSettlesWhenTheDatesAreIn)
{
    ASSERT_TRUE(MakeJpegs(Folder, {"a.jpg|2020:01:03 00:00:00|||jfif", "b.jpg|2020:01:01 00:00:00|||first",
                                   "c.jpg||||jfif", "d.jpg|2020:01:02 00:00:00|||jfif"}));
    // File times: a oldest, then b, c (no date: 2020-01-01 12:00 local), d.
    const char* const times[] = {"2019-06-01 00:00:00", "2019-07-01 00:00:00", "2020-01-01 12:00:00",
                                 "2021-01-01 00:00:00"};
    int i = 0;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) {
        QFile f(Folder + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromString(times[i++], "yyyy-MM-dd HH:mm:ss"),
                                  QFileDevice::FileModificationTime));
    }
    Start();
    Manager->SetSort(TFileSort::ByDate, true);
    Manager->OpenFile(Folder + "a.jpg");
    Settle();
    EXPECT_EQ(Names(), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"})) << "file times without DateTaken";

    Manager->SetDateTaken(true);
    Manager->Loader().PictureOnScreen();  // what the window says after its paint
    Settle();
    EXPECT_EQ(Names(), QStringList({"b.jpg", "c.jpg", "d.jpg", "a.jpg"}));
    EXPECT_EQ(Manager->Loader().CurrentName(), "a.jpg");
    EXPECT_EQ(Manager->ImageIndex, 3);
    EXPECT_EQ(Manager->FileName, "a.jpg");
    EXPECT_EQ(Posted.back().Kind, TLoaderMessage::TKind::ListChanged);

    Manager->SetDateTaken(false);
    Settle();
    EXPECT_EQ(Names(), QStringList({"a.jpg", "b.jpg", "c.jpg", "d.jpg"})) << "file times again";
    EXPECT_EQ(Manager->ImageIndex, 0);
}

// Opening a folder with DateTaken on shows its first picture in the order
// of the file times, decoded once: the dates come after, and the re-sort
// decodes nothing again.
TEST_F(DateTakenList, TheFirstPictureComesBeforeTheDates)
{
    ASSERT_TRUE(MakeJpegs(Folder, {"a.jpg|2020:01:03 00:00:00|||jfif", "b.jpg|2020:01:01 00:00:00|||jfif"}));
    QFile a(Folder + "a.jpg");
    ASSERT_TRUE(a.open(QIODevice::ReadWrite));
    ASSERT_TRUE(a.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000), QFileDevice::FileModificationTime));
    a.close();
    Start();
    Manager->SetSort(TFileSort::ByDate, true);
    Manager->SetDateTaken(true);
    Manager->OpenFolder(Folder, true);
    Settle();
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.front(), "a.jpg") << "the oldest file time first";
    Manager->Loader().PictureOnScreen();
    Settle();
    EXPECT_EQ(Names(), QStringList({"b.jpg", "a.jpg"}));
    EXPECT_EQ(Manager->FileName, "a.jpg");
    EXPECT_EQ(Manager->ImageIndex, 1);
    const std::vector<QString> decoded = TakeDecoded();
    EXPECT_EQ(std::count(decoded.begin(), decoded.end(), QString("a.jpg")), 1);
}
