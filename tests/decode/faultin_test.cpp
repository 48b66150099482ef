// The thread that faults a large fresh buffer's pages in belongs to the
// buffer: freeing the buffer ends and waits for it, so it never touches
// memory that was given back (a new buffer may have it by then).

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "decode/BackgroundFaultIn.h"
#include "decode/LocalMemory.h"
#include "decode/PictureLimits.h"

namespace {

TEST(BackgroundFaultIn, FreeingALargeBufferWaitsForItsThread)
{
    constexpr size_t Large = size_t(64) << 20;  // its thread is still busy when the buffer is freed
    struct Case {
        const char* Title;
        std::function<bool()> AllocateAndFree;
    };
    const Case cases[] = {
        {"a plug-in's block",
         [] {
             HLOCAL block = LocalAlloc(LMEM_MOVEABLE, Large);
             if (!block)
                 return false;
             LocalFree(block);
             return true;
         }},
        {"a large picture",
         [] {
             QImage picture = PictureLimits::NewPicture(8192, int64_t(Large / 4 / 8192), QImage::Format_ARGB32);
             if (picture.isNull())
                 return false;
             picture = QImage();
             return true;
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.AllocateAndFree()) << c.Title;
        EXPECT_EQ(BackgroundFaultInsRunning(), 0) << c.Title;
    }
}

} // namespace
