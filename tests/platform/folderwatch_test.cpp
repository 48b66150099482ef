// The folder watch over a real folder with real inotify: what each way of
// writing or removing a file reports. The kernel queues an event as the call
// that causes it returns, so a read right after the calls finds them all.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

#include "platform/FolderWatch.h"

namespace {

using K = TFolderEvent::TKind;

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct WatchCase {
    const char* Title;
    std::function<void(const QString& folder)> Change;
    std::vector<TFolderEvent> Events;
};

TEST(FolderWatch, EachWayOfWritingReportsItsEvents)
{
    const WatchCase cases[] = {
        {"rewritten in place: one close after writing",
         [](const QString& folder) { WriteFile(folder + "a.jpg", "new"); },
         {{K::Written, "a.jpg"}}},
        {"written to a temporary file and renamed over it",
         [](const QString& folder) {
             WriteFile(folder + "a.tmp", "new");
             ASSERT_EQ(::rename(QFile::encodeName(folder + "a.tmp").constData(),
                                QFile::encodeName(folder + "a.jpg").constData()), 0);
         },
         {{K::Created, "a.tmp"}, {K::Written, "a.tmp"}, {K::MovedAway, "a.tmp"}, {K::MovedIn, "a.jpg"}}},
        {"deleted", [](const QString& folder) { ASSERT_TRUE(QFile::remove(folder + "a.jpg")); },
         {{K::Deleted, "a.jpg"}}},
        {"opened for reading only: nothing",
         [](const QString& folder) {
             QFile f(folder + "a.jpg");
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             f.readAll();
         },
         {}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.Title);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + "/";
        WriteFile(folder + "a.jpg", "old");
        TFolderWatch watch;
        ASSERT_TRUE(watch.Open(folder));
        c.Change(folder);
        EXPECT_EQ(watch.Read(), c.Events);
        EXPECT_TRUE(watch.Read().empty()) << "drained";
    }
}

// A write still going on reports nothing; its close does.
TEST(FolderWatch, AWriteInProgressIsReportedAtItsClose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/";
    WriteFile(folder + "a.jpg", "old");
    TFolderWatch watch;
    ASSERT_TRUE(watch.Open(folder));
    const int fd = ::open(QFile::encodeName(folder + "a.jpg").constData(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "half", 4), 4);
    EXPECT_TRUE(watch.Read().empty());
    ::close(fd);
    EXPECT_EQ(watch.Read(), (std::vector<TFolderEvent>{{K::Written, "a.jpg"}}));
}

} // namespace
