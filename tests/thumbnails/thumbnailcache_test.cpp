// The shared thumbnail cache on real files in a temporary cache folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <utime.h>

#include "TestFiles.h"
#include "thumbnails/ThumbnailCache.h"
#include "thumbnails/ThumbnailUri.h"

namespace {

class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        Root = Dir.path() + QStringLiteral("/cache/thumbnails");
        Photo = Dir.path() + QStringLiteral("/photos/夏 1.jpg");
        TestFiles::Write(Photo, QByteArray(1000, 'x'));
        SetTime(Photo, 1'700'000'000);
    }

    static void SetTime(const QString& path, time_t seconds)
    {
        const utimbuf times { seconds, seconds };
        ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
    }

    TThumbSource Source() const { return *TThumbSource::Of(Photo); }

    static QImage Picture(int w, int h, QColor colour = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

    static int Mode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }

    QTemporaryDir Dir;
    QString Root;
    QString Photo;
};

} // namespace

// A stored thumbnail is found again, carries the keys the other programs
// check, lies where they look for it, is private, and leaves no temporary
// file behind.
TEST_F(ThumbnailCacheTest, StoredThumbnailIsFoundWithItsKeys)
{
    const TThumbnailCache cache(Root);
    const TThumbSource file = Source();
    ASSERT_EQ(cache.Find(file, TThumbSize::Normal).State, TThumbnailCache::TState::Missing);
    ASSERT_TRUE(cache.Store(file, TThumbSize::Normal, Picture(400, 200), QSize(4000, 2000), QStringLiteral("image/jpeg")));

    const QString path = Root + QStringLiteral("/normal/") + ThumbnailUri::CacheName(ThumbnailUri::FromPath(Photo));
    EXPECT_EQ(cache.PathOf(file, TThumbSize::Normal), path);
    const QImage written(path);
    EXPECT_EQ(written.text(QStringLiteral("Thumb::URI")).toUtf8(), ThumbnailUri::FromPath(Photo));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::MTime")), QStringLiteral("1700000000"));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Size")), QStringLiteral("1000"));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("4000"));
    EXPECT_EQ(written.text(QStringLiteral("Thumb::Mimetype")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(written.size(), QSize(128, 64));
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(Mode(Root), 0700);
    EXPECT_EQ(Mode(Root + QStringLiteral("/normal")), 0700);
    EXPECT_EQ(QDir(Root + QStringLiteral("/normal")).entryList(QDir::Files).size(), 1);

    const TThumbnailCache::TLookup found = cache.Find(file, TThumbSize::Normal);
    ASSERT_EQ(found.State, TThumbnailCache::TState::Fresh);
    EXPECT_EQ(found.Image.size(), QSize(128, 64));
    EXPECT_EQ(found.Image.pixelColor(10, 10), QColor(Qt::red));
}

// A thumbnail of the file in another state is stale, whichever key tells.
TEST_F(ThumbnailCacheTest, StaleThumbnailsAreMissing)
{
    const TThumbnailCache cache(Root);
    const TThumbSource stored = Source();
    ASSERT_TRUE(cache.Store(stored, TThumbSize::Normal, Picture(64, 64)));
    struct Case {
        const char* what;
        std::function<void(TThumbSource&)> change;
    } cases[] = {
        { "newer file", [](TThumbSource& f) { f.MTime += 1; } },
        { "other size", [](TThumbSource& f) { f.Size += 1; } },
        { "other URI under the same name", [](TThumbSource& f) { f.Uri += "x"; } },
    };
    for (const Case& c : cases) {
        TThumbSource now = stored;
        c.change(now);
        // The name follows the path, not the URI key, as in a hash collision.
        EXPECT_EQ(cache.Find(now, TThumbSize::Normal).State, TThumbnailCache::TState::Missing) << c.what;
    }
    EXPECT_EQ(cache.Find(stored, TThumbSize::Normal).State, TThumbnailCache::TState::Fresh);
}

// Other programs' thumbnails: a large one serves a normal one scaled down;
// a fractional MTime and a missing Thumb::Size are accepted; a file that is
// no PNG is missing, not an error.
TEST_F(ThumbnailCacheTest, ThumbnailsOfOtherWritersAreRead)
{
    const TThumbnailCache cache(Root);
    const TThumbSource file = Source();
    QImage large = Picture(256, 128, Qt::blue);
    large.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(file.Uri));
    large.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000.25"));
    QDir().mkpath(Root + QStringLiteral("/large"));
    ASSERT_TRUE(large.save(cache.PathOf(file, TThumbSize::Large), "PNG"));

    const TThumbnailCache::TLookup normal = cache.Find(file, TThumbSize::Normal);
    ASSERT_EQ(normal.State, TThumbnailCache::TState::Fresh);
    EXPECT_EQ(normal.Image.size(), QSize(128, 64));
    EXPECT_EQ(cache.Find(file, TThumbSize::Large).Image.size(), QSize(256, 128));

    TestFiles::Write(cache.PathOf(file, TThumbSize::Large), QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
    EXPECT_EQ(cache.Find(file, TThumbSize::Large).State, TThumbnailCache::TState::Missing);
}

// A failure is remembered for this program and this state of the file only.
TEST_F(ThumbnailCacheTest, FailureHoldsUntilTheFileChanges)
{
    const TThumbnailCache cache(Root, QStringLiteral("zorvin-lite"));
    ASSERT_TRUE(cache.StoreFailure(Source()));
    EXPECT_TRUE(QFile::exists(Root + QStringLiteral("/fail/zorvin-lite/")
                              + ThumbnailUri::CacheName(ThumbnailUri::FromPath(Photo))));
    EXPECT_EQ(cache.Find(Source(), TThumbSize::Normal).State, TThumbnailCache::TState::Failed);
    EXPECT_EQ(TThumbnailCache(Root, QStringLiteral("other-viewer")).Find(Source(), TThumbSize::Normal).State,
              TThumbnailCache::TState::Missing);
    SetTime(Photo, 1'700'000'100);
    EXPECT_EQ(cache.Find(Source(), TThumbSize::Normal).State, TThumbnailCache::TState::Missing);
}

// Nothing is written for the cache's own files, nor where the cache cannot
// be made; a picture that fits is stored as it is.
TEST_F(ThumbnailCacheTest, RefusedWritesLeaveNothing)
{
    const TThumbnailCache cache(Root);
    const QString inside = Root + QStringLiteral("/normal/abc.png");
    TestFiles::Write(inside, QByteArray("x"));
    const TThumbSource own = *TThumbSource::Of(inside);
    EXPECT_TRUE(cache.Holds(inside));
    EXPECT_FALSE(cache.Holds(Root + QStringLiteral("-other/a.png")));
    EXPECT_FALSE(cache.Store(own, TThumbSize::Normal, Picture(10, 10)));
    EXPECT_EQ(QDir(Root + QStringLiteral("/normal")).entryList(QDir::Files), QStringList { "abc.png" });

    TestFiles::Write(Dir.path() + QStringLiteral("/blocked"), QByteArray("a file, not a folder"));
    const TThumbnailCache blocked(Dir.path() + QStringLiteral("/blocked/thumbnails"));
    EXPECT_FALSE(blocked.Store(Source(), TThumbSize::Normal, Picture(10, 10)));

    ASSERT_TRUE(cache.Store(Source(), TThumbSize::Large, Picture(30, 20)));
    EXPECT_EQ(cache.Find(Source(), TThumbSize::Large).Image.size(), QSize(30, 20));
    EXPECT_FALSE(TThumbSource::Of(Dir.path() + QStringLiteral("/none.jpg")));
    EXPECT_FALSE(TThumbSource::Of(Dir.path()));
}
