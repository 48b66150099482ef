#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "decode/PluginExtensions.h"
#include "settings/DecodeSettings.h"

namespace {

// Which replacements make the pictures held stale: those that change how a
// decode turns out, not the plug-in lists the loader fills in later.
TEST(DecodeSettings, ReplacingReportsWhatChangesTheLook)
{
    const TPluginExtensions extensions;
    struct TCase {
        const char* what;
        std::function<void(TDecodeParams&)> change;
        bool stale;
    } cases[] = {
        {"nothing", [](TDecodeParams&) {}, false},
        {"background", [](TDecodeParams& p) { p.BackColor = 0xFFFFFF; }, true},
        {"auto-rotation", [](TDecodeParams& p) { p.AutoRotate = true; }, true},
        {"screen", [](TDecodeParams& p) { p.ScreenSize = QSize(640, 480); }, true},
        {"plug-in extensions", [&](TDecodeParams& p) { p.SusieExtensions = &extensions; }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TLiveDecodeParams live{TDecodeParams{}};
        TDecodeParams next;
        c.change(next);
        EXPECT_EQ(live.Replace(next), c.stale);
        EXPECT_EQ(live.Current()->BackColor, next.BackColor);
        EXPECT_EQ(live.Current()->AutoRotate, next.AutoRotate);
        EXPECT_EQ(live.Current()->SusieExtensions, next.SusieExtensions);
    }
}

// A decode on another thread sees one value or the other, never half of
// each: background and auto-rotation always come as they were set together.
TEST(DecodeSettings, ReadersNeverSeeHalfAReplacement)
{
    TDecodeParams a;
    a.BackColor = 0x000000;
    a.AutoRotate = false;
    TDecodeParams b;
    b.BackColor = 0xFFFFFF;
    b.AutoRotate = true;
    TLiveDecodeParams live(a);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto p = live.Current();
            if (p->AutoRotate != (p->BackColor == 0xFFFFFF))
                ++torn;
        }
    });
    for (int i = 0; i < 20000; ++i)
        live.Replace(i % 2 ? a : b);
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
