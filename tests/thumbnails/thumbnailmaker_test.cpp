// Thumbnails made of real files through the real decoders and cache.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestFiles.h"
#include "thumbnails/ThumbnailMaker.h"

namespace {

// Each test gets its own temporary folder with a photos subfolder; thumbnails go to a thumbnails
// subfolder of the same folder.
class ThumbnailMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Photos = Dir.path() + QStringLiteral("/photos/");
        QDir().mkpath(Photos);
    }

    // Returns a new maker each call, but all of them share the one cache folder, so a thumbnail
    // written by one maker is found by the next.
    TThumbnailMaker Maker() const { return TThumbnailMaker(TThumbnailCache(Dir.path() + QStringLiteral("/thumbnails")), {}); }

    // Quality 95 keeps a flat colour close to its value; Near's tolerance absorbs what drift
    // remains.
    QString Jpeg(const char* name, int w, int h, QColor colour)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = Photos + QLatin1String(name);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        EXPECT_TRUE(picture.save(path, "JPEG", 95));
        return path;
    }

    QTemporaryDir Dir;
    QString Photos;
};

// True when each channel differs by at most 11.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

} // namespace

// Made once by decoding, then read from the cache; each size fits its square.
TEST_F(ThumbnailMakerTest, MadeOnceThenCached)
{
    // A 2:1 photo: its longer side is scaled to 128 for Normal and 256 for Large, giving 128x64
    // and 256x128.
    const QString photo = Jpeg("wide.jpg", 2400, 1200, Qt::darkGreen);
    const TThumbnailMaker maker = Maker();
    struct Case {
        TThumbSize size;
        QSize expected;
    } cases[] = { { TThumbSize::Normal, { 128, 64 } }, { TThumbSize::Large, { 256, 128 } } };
    for (const Case& c : cases) {
        // FromCache only looks in the cache and does not decode, so before Make it has nothing to
        // give.
        EXPECT_FALSE(maker.FromCache(photo, c.size)) << "nothing cached yet: to be decoded";
        const TThumbnail made = maker.Make(photo, c.size);
        ASSERT_EQ(made.Outcome, TThumbOutcome::Made);
        EXPECT_EQ(made.Image.size(), c.expected);
        EXPECT_TRUE(Near(made.Image.pixelColor(20, 20), Qt::darkGreen));
        // The second Make is served by the file the first one wrote, and the last check finds that
        // file at PathOf.
        const TThumbnail again = maker.Make(photo, c.size);
        ASSERT_EQ(again.Outcome, TThumbOutcome::Cached);
        EXPECT_EQ(again.Image.size(), c.expected);
        const std::optional<TThumbnail> cached = maker.FromCache(photo, c.size);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->Outcome, TThumbOutcome::Cached);
        EXPECT_EQ(cached->Image.size(), c.expected);
        EXPECT_TRUE(QFile::exists(maker.Cache().PathOf(*TThumbSource::Of(photo), c.size)));
    }
}

// A camera's upright flag turns the thumbnail, whatever the view does.
TEST_F(ThumbnailMakerTest, StoredUpright)
{
    const QString photo = Photos + QStringLiteral("camera.jpg");
    // With orientation 6 the 1600x800 photo gives 64x128 rather than 128x64, so the thumbnail is
    // stored already turned.
    TestFiles::WriteCameraJpeg(photo, 1600, 800, 6);
    const TThumbnail made = Maker().Make(photo, TThumbSize::Normal);
    ASSERT_EQ(made.Outcome, TThumbOutcome::Made);
    EXPECT_EQ(made.Image.size(), QSize(64, 128));
}

// Files that cannot be made: a damaged one is remembered as failed until
// it changes; a missing one is not remembered at all; the cache's own files
// get thumbnails that are never written back into it.
TEST_F(ThumbnailMakerTest, FailuresAndTheCacheItself)
{
    const TThumbnailMaker maker = Maker();
    const QString broken = Photos + QStringLiteral("broken.jpg");
    TestFiles::Write(broken, QByteArray("\xFF\xD8\xFF\xE0 not a JPEG at all", 23));
    // The first Make leaves a failure record at FailPathOf; the second Make and FromCache then
    // both report Failed.
    EXPECT_EQ(maker.Make(broken, TThumbSize::Normal).Outcome, TThumbOutcome::Failed);
    EXPECT_TRUE(QFile::exists(maker.Cache().FailPathOf(*TThumbSource::Of(broken))));
    EXPECT_EQ(maker.Make(broken, TThumbSize::Normal).Outcome, TThumbOutcome::Failed);
    EXPECT_EQ(maker.FromCache(broken, TThumbSize::Normal).value_or(TThumbnail()).Outcome, TThumbOutcome::Failed);

    EXPECT_EQ(maker.Make(Photos + QStringLiteral("gone.jpg"), TThumbSize::Normal).Outcome, TThumbOutcome::Unread);
    // value_or gives Made when FromCache returns nothing, so this passes only if FromCache itself
    // reports Unread for the missing file.
    EXPECT_EQ(maker.FromCache(Photos + QStringLiteral("gone.jpg"), TThumbSize::Normal).value_or(TThumbnail { TThumbOutcome::Made }).Outcome,
              TThumbOutcome::Unread);
    // The photos folder itself is not a readable picture and also gives Unread.
    EXPECT_EQ(maker.Make(Photos, TThumbSize::Normal).Outcome, TThumbOutcome::Unread);

    const TThumbnail made = maker.Make(Jpeg("a.jpg", 300, 300, Qt::red), TThumbSize::Normal);
    const QString inCache = maker.Cache().PathOf(*TThumbSource::Of(Photos + QStringLiteral("a.jpg")), TThumbSize::Normal);
    // A copy of a.jpg placed inside the cache's normal folder, named after a.jpg's own cache file
    // plus ".jpg".
    ASSERT_TRUE(QFile::copy(Photos + QStringLiteral("a.jpg"), inCache + QStringLiteral(".jpg")));
    const QStringList before = QDir(maker.Cache().Root() + QStringLiteral("/normal")).entryList(QDir::Files);
    // The listing taken before is compared after Make: the copy is decoded and made, yet no file
    // is added to the normal folder.
    EXPECT_FALSE(maker.FromCache(inCache + QStringLiteral(".jpg"), TThumbSize::Normal)) << "the cache's own files are decoded";
    EXPECT_EQ(maker.Make(inCache + QStringLiteral(".jpg"), TThumbSize::Normal).Outcome, TThumbOutcome::Made);
    EXPECT_EQ(QDir(maker.Cache().Root() + QStringLiteral("/normal")).entryList(QDir::Files), before);
    // The 300x300 square photo fits the 128 square exactly.
    EXPECT_EQ(made.Image.size(), QSize(128, 128));
}

// An animation's thumbnail is its first frame.
TEST_F(ThumbnailMakerTest, AnimationShowsItsFirstFrame)
{
    const QString gif = Photos + QStringLiteral("anim.gif");
    const QString script = QStringLiteral(
        "from PIL import Image\n"
        "frames=[Image.new('RGB',(300,150),c) for c in ((0,0,255),(255,0,0))]\n"
        "frames[0].save('%1',save_all=True,append_images=frames[1:],duration=100,loop=0)\n").arg(gif);
    // The GIF is written by Python with Pillow, two frames, blue then red; a nonzero exit status
    // stops the test.
    ASSERT_EQ(std::system(("/usr/bin/python3 -c \"" + script.toStdString() + "\"").c_str()), 0);
    const TThumbnail made = Maker().Make(gif, TThumbSize::Normal);
    ASSERT_EQ(made.Outcome, TThumbOutcome::Made);
    EXPECT_EQ(made.Image.size(), QSize(128, 64));
    // 300x150 becomes 128x64, and blue at (10,10) means the first frame was used.
    EXPECT_TRUE(Near(made.Image.pixelColor(10, 10), Qt::blue));
}

// A camera's embedded thumbnail (red here, the photo blue) stands for the
// photo only when it reaches the size asked and has the photo's shape; the
// photo's orientation turns it as it turns the photo.
TEST_F(ThumbnailMakerTest, EmbeddedThumbnailWhenGoodEnough)
{
    auto filled = [](int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    struct Case {
        const char* name;
        QSize photo;
        QSize embedded;
        int orientation;
        TThumbSize size;
        QColor shown;
        QSize thumbnail;
    } cases[] = {
        {"large enough", {1200, 800}, {240, 160}, 0, TThumbSize::Normal, Qt::red, {128, 85}},
        {"shape within rounding", {1000, 667}, {192, 128}, 0, TThumbSize::Normal, Qt::red, {128, 85}},
        {"too small for large", {1200, 800}, {240, 160}, 0, TThumbSize::Large, Qt::blue, {256, 171}},
        {"4:3 with bars for 3:2", {1200, 800}, {160, 120}, 0, TThumbSize::Normal, Qt::blue, {128, 85}},
        {"turned upright", {1200, 800}, {240, 160}, 6, TThumbSize::Normal, Qt::red, {85, 128}},
        {"tall photo", {800, 1200}, {160, 240}, 0, TThumbSize::Normal, Qt::red, {85, 128}},
    };
    // Each case writes its own file, so no case meets another's thumbnail in the shared cache.
    int n = 0;
    for (const Case& c : cases) {
        const QString photo = Photos + QStringLiteral("camera%1.jpg").arg(n++);
        TestFiles::WriteJpegWithThumbnail(photo, filled(c.photo.width(), c.photo.height(), Qt::blue),
                                          filled(c.embedded.width(), c.embedded.height(), Qt::red), false,
                                          c.orientation);
        const TThumbnail made = Maker().Make(photo, c.size);
        ASSERT_EQ(made.Outcome, TThumbOutcome::Made) << c.name;
        // A difference of one pixel is allowed, since the two sources may round the scaled side
        // differently.
        EXPECT_LE(std::abs(made.Image.width() - c.thumbnail.width()), 1) << c.name << " " << made.Image.width();
        EXPECT_LE(std::abs(made.Image.height() - c.thumbnail.height()), 1) << c.name << " " << made.Image.height();
        const QPoint middle(made.Image.width() / 2, made.Image.height() / 2);
        // The colour at the centre tells which source was used: red for the embedded thumbnail,
        // blue for the decoded photo.
        EXPECT_TRUE(Near(made.Image.pixelColor(middle), c.shown)) << c.name;
    }
}
