// The plug-ins' extension list is published by one thread while others
// classify files: a reader sees one whole list, the old or the new, and keeps
// it for as long as it holds it. (A data race here shows under
// ThreadSanitizer; without it the check below catches a list seen half-way.)

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "decode/PluginExtensions.h"
#include "decode/TZorvinImageType.h"

namespace {

TEST(PluginExtensions, ReadersSeeOneWholeListWhileANewOneIsPublished)
{
    TPluginExtensions extensions;
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0};
    std::atomic<int> sawNew{0};
    std::thread reader([&] {
        while (!stop) {
            const TZorvinImageType png(QStringLiteral("a.png"), &extensions);
            TZorvinImageType webp = png;
            webp.FileName = QStringLiteral("a.webp");
            // The two names are declared together or not at all.
            if (png.IsSusie() != webp.IsSusie())
                ++mixed;
            if (png.IsSusie())
                ++sawNew;
        }
    });
    const QStringList none;
    const QStringList both{".png", ".tif", ".webp"};
    for (int i = 0; i < 20000; ++i)
        extensions.Publish(i % 2 ? both : none);
    extensions.Publish(both);
    while (sawNew == 0)
        std::this_thread::yield();
    stop = true;
    reader.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_TRUE(TZorvinImageType(QStringLiteral("b.WEBP"), &extensions).IsSusie());
}

} // namespace
