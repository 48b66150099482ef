// Our plug-ins' version texts: the name of GetPluginInfo and the version box
// of ConfigurationDlg name the codec library each decodes with, at the
// version installed (pkg-config's, passed in by the build).

#include "PluginTest.h"

#include "decode/HostMessageBox.h"

namespace {

class PluginInfoTest : public TPluginTest {
protected:
    void TearDown() override { HostMessageBox::Install({}); }
};

struct TShown {
    void* Parent;
    QString Text, Caption;
    unsigned Type;
};

} // namespace

TEST_F(PluginInfoTest, VersionBoxNamesTheCodecLibraryAndItsVersion)
{
    const struct {
        const char* plugin;
        const char* codec;
    } cases[] = {
        {"png.spi", "libpng " PNG_VERSION},     {"tiff.spi", "libtiff " TIFF_VERSION},
        {"webp.spi", "libwebp " WEBP_VERSION},  {"heif.spi", "libheif " HEIF_VERSION},
        {"jxl.spi", "libjxl " JXL_VERSION},
    };
    std::vector<TShown> shown;
    HostMessageBox::Install([&](void* parent, const QString& text, const QString& caption, unsigned type) {
        shown.push_back({parent, text, caption, type});
        return IDOK;
    });
    void* const window = reinterpret_cast<void*>(uintptr_t(0x2A00007));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plugin);
        const int index = Plugins->IndexOf(BuildDir + c.plugin);
        ASSERT_GE(index, 0);
        TSPI* spi = Plugins->Items(index);
        EXPECT_TRUE(spi->PluginInfo().endsWith(QStringLiteral(" (%1)").arg(c.codec))) << spi->PluginInfo().toStdString();

        shown.clear();
        EXPECT_EQ(spi->ConfigurationDlg(window, 0), SPI_SUCCESS);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Parent, window);
        EXPECT_TRUE(shown[0].Text.contains(QString::fromUtf8(c.codec))) << shown[0].Text.toStdString();
        EXPECT_TRUE(shown[0].Text.startsWith(shown[0].Caption));  // the plug-in's own name and version
        EXPECT_EQ(shown[0].Type & 0xF0u, MB_ICONINFORMATION);

        // No settings dialog: nothing is shown.
        EXPECT_EQ(spi->ConfigurationDlg(window, 1), SPI_NO_FUNCTION);
        EXPECT_EQ(shown.size(), 1u);
    }
}
