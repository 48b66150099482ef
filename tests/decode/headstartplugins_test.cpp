// The head start of a start file in a plug-in format: the thread that loads
// the plug-ins decodes it as soon as they are in, and the loader takes that
// picture once, for the same file and settings only. The window's early
// look (Peek) never waits for such a decode.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include "decode/HeadStartDecode.h"
#include "decode/LocalMemory.h"
#include "decode/PluginLoad.h"

namespace {

class PluginHeadStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalFree(nullptr);  // the plug-ins bind to the host's memory functions
        ASSERT_TRUE(Dir.isValid());
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        ASSERT_TRUE(picture.save(Path("start.png")));
        ASSERT_TRUE(picture.save(Path("start.xyz"), "PNG"));  // no plug-in declares it
        Params.ScreenSize = QSize(800, 600);
    }

    QString Path(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // The decode settings as the loader asks with the plug-ins loaded.
    TDecodeParams Asked(const TLoadedPlugins& loaded)
    {
        Extensions.Publish(*loaded.Extensions);
        TDecodeParams p = Params;
        p.SusieExtensions = &Extensions;
        p.Plugins = loaded.Plugins.get();
        return p;
    }

    QTemporaryDir Dir;
    TDecodeParams Params;
    TPluginExtensions Extensions;
};

TEST_F(PluginHeadStart, ThePluginThreadDecodesTheStartFileForTheLoader)
{
    auto head = std::make_shared<THeadStartDecode>(Path("start.png"), Params);
    EXPECT_FALSE(head->Started()) << "no built-in reader takes a PNG";
    TPluginLoad load(QStringLiteral(ZORVIN_SPI_DIR), {}, QString(), head);
    const TLoadedPlugins loaded = load.Take();
    ASSERT_TRUE(loaded.Plugins);
    ASSERT_TRUE(loaded.Extensions->contains(QStringLiteral(".png")));

    // Before the plug-ins' list reaches the window, its early look refuses.
    EXPECT_TRUE(head->Peek(Path("start.png"), Params).isNull());

    TBufImage slot;
    ASSERT_TRUE(head->Take(Path("start.png"), Asked(loaded), &slot));
    EXPECT_TRUE(slot.Loaded);
    ASSERT_EQ(slot.Bitmap.size(), QSize(300, 200));
    EXPECT_EQ(slot.Bitmap.pixel(150, 100), qRgb(10, 200, 30));
    TBufImage again;
    EXPECT_FALSE(head->Take(Path("start.png"), Asked(loaded), &again)) << "handed over once";
}

TEST_F(PluginHeadStart, OtherFilesAndOtherSettingsAreLeftToTheLoader)
{
    struct Case {
        const char* Title;
        const char* Start;
        std::function<void(TDecodeParams&)> Change;
    };
    const Case cases[] = {
        {"a type no plug-in declares", "start.xyz", [](TDecodeParams&) {}},
        {"auto-rotation switched since", "start.png", [](TDecodeParams& p) { p.AutoRotate = !p.AutoRotate; }},
        {"another background since", "start.png", [](TDecodeParams& p) { p.BackColor = 0x123456; }},
    };
    for (const Case& c : cases) {
        auto head = std::make_shared<THeadStartDecode>(Path(c.Start), Params);
        TPluginLoad load(QStringLiteral(ZORVIN_SPI_DIR), {}, QString(), head);
        const TLoadedPlugins loaded = load.Take();
        TDecodeParams asked = Asked(loaded);
        c.Change(asked);
        TBufImage slot;
        EXPECT_FALSE(head->Take(Path(c.Start), asked, &slot)) << c.Title;
        EXPECT_FALSE(slot.Loaded) << c.Title;
    }
}

} // namespace
