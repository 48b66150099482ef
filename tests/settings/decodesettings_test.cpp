#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "decode/PluginExtensions.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"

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
        {"every orientation", [](TDecodeParams& p) { p.OrientAll = true; }, true},
        {"screen", [](TDecodeParams& p) { p.ScreenSize = QSize(640, 480); }, true},
        {"plug-in extensions", [&](TDecodeParams& p) { p.SusieExtensions = &extensions; }, false},
        {"colour management", [](TDecodeParams& p) { p.ManageColor = true; }, true},
        {"monitor profile, managed",
         [](TDecodeParams& p) {
             p.ManageColor = true;
             p.MonitorProfile = QByteArray("icc");
         },
         true},
        // Unmanaged pictures keep their stored values whatever the monitor.
        {"monitor profile, unmanaged", [](TDecodeParams& p) { p.MonitorProfile = QByteArray("icc"); }, false},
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

// The settings turn colour management on and off; the monitor's profile is
// the window's to add, never taken from the settings' file name.
TEST(DecodeSettings, ColourManagementFollowsTheSettings)
{
    TOption options(QStringLiteral("/nonexistent/Zorvin.ini"), QSize(800, 600));
    options.Color.MonitorProfile = QStringLiteral("/nonexistent/monitor.icc");
    EXPECT_TRUE(DecodeParamsOf(options, QSize(800, 600)).ManageColor);
    EXPECT_TRUE(DecodeParamsOf(options, QSize(800, 600)).MonitorProfile.isEmpty());
    options.Color.Manage = false;
    EXPECT_FALSE(DecodeParamsOf(options, QSize(800, 600)).ManageColor);
}

// Every orientation is a setting of its own, off unless asked for.
TEST(DecodeSettings, EveryOrientationFollowsTheSettings)
{
    TOption options(QStringLiteral("/nonexistent/Zorvin.ini"), QSize(800, 600));
    EXPECT_FALSE(DecodeParamsOf(options, QSize(800, 600)).OrientAll);
    options.OrientAll = true;
    EXPECT_TRUE(DecodeParamsOf(options, QSize(800, 600)).OrientAll);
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
