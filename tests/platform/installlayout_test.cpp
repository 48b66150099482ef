/*
 * Tests how InstallLayout derives an installation prefix from the executable's folder, and from it
 * the plugin and language folders, and how ProgramFolder::Choose picks where settings go. Each
 * case makes folders below a temporary root and then asks about one executable folder. In the
 * cases shown, a prefix is found only for a folder named bin whose parent holds share/zorvin as a
 * folder. Without a prefix, the plugin and language folders are empty too.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/InstallLayout.h"
#include "platform/ProgramFolder.h"

#include <vector>

namespace {

// Folders made below a temporary root; "@" in a case stands for the root.
class InstallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Root.isValid()); }

    // Replaces every "@" with the root. An empty string stays empty, which is how the
    // unknown-executable case passes "".
    QString At(const char* relative) const
    {
        QString path = QString::fromUtf8(relative);
        path.replace(QLatin1Char('@'), Root.path());
        return path;
    }
    void Make(const char* relative) const { ASSERT_TRUE(QDir().mkpath(At(relative))); }

    QTemporaryDir Root;
};

struct LayoutCase {
    const char* what;
    std::vector<const char*> folders;  // made before the question
    const char* executableFolder;
    const char* prefix;  // empty: no installation
};

class InstallLayoutCases : public InstallLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// A prefix always ends in a slash, and "./" and a trailing slash are normalised away.
TEST_P(InstallLayoutCases, PrefixAndItsFolders)
{
    const LayoutCase& c = GetParam();
    for (const char* folder : c.folders)
        Make(folder);
    const QString exe = At(c.executableFolder);
    const QString prefix = At(c.prefix);

    EXPECT_EQ(InstallLayout::Prefix(exe), prefix) << c.what;
    if (prefix.isEmpty()) {
        EXPECT_EQ(InstallLayout::PluginFolder(exe), QString()) << c.what;
        EXPECT_EQ(InstallLayout::LangFolder(exe), QString()) << c.what;
    } else {
        EXPECT_EQ(InstallLayout::PluginFolder(exe), prefix + "lib/zorvin/plugins/") << c.what;
        EXPECT_EQ(InstallLayout::LangFolder(exe), prefix + "share/zorvin/lang/") << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, InstallLayoutCases,
    ::testing::Values(
        LayoutCase{"installed prefix", {"@/p/bin", "@/p/share/zorvin/lang"}, "@/p/bin", "@/p/"},
        LayoutCase{"trailing slash and dots", {"@/p/bin", "@/p/share/zorvin"}, "@/p/./bin/", "@/p/"},
        LayoutCase{"build tree", {"@/build"}, "@/build", ""},
        LayoutCase{"portable copy in a folder named bin", {"@/stick/bin"}, "@/stick/bin", ""},
        LayoutCase{"share/zorvin beside another folder name", {"@/r/tools", "@/r/share/zorvin"}, "@/r/tools", ""},
        LayoutCase{"unknown executable folder", {}, "", ""}));

// A file named share/zorvin does not make bin/ an installation; it must be a folder.
TEST_F(InstallLayoutTest, ShareZorvinAsAFileIsNoInstallation)
{
    Make("@/q/bin");
    Make("@/q/share");
    QFile file(At("@/q/share/zorvin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(InstallLayout::Prefix(At("@/q/bin")), QString());
}

// An installation under the user's own prefix (~/.local) has a writable
// bin/, shared with other programs: its settings still go to the
// configuration folder, while a portable copy keeps them beside itself.
TEST_F(InstallLayoutTest, WritableInstalledBinSendsSettingsToTheConfigFolder)
{
    Make("@/local/bin");
    Make("@/local/share/zorvin/lang");
    Make("@/stick/bin");
    const QString cfg = At("@/cfg");

    // Choose makes the zorvin folder under the configuration folder and returns it with a trailing
    // slash; the portable copy gets its own bin folder.
    EXPECT_EQ(ProgramFolder::Choose(At("@/local/bin"), cfg, At("@/home")), cfg + "/zorvin/");
    EXPECT_TRUE(QDir(cfg + "/zorvin").exists());
    EXPECT_EQ(ProgramFolder::Choose(At("@/stick/bin"), cfg, At("@/home")), At("@/stick/bin/"));
}

} // namespace
