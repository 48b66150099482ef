/*
 * Checks TOption, the settings object built from an INI path and a screen size. It covers
 * defaults, parsing rules, save layout, round trips, program records and window placement. The
 * constructor already sets screen-derived defaults, Load fills members from the file, and Save
 * writes them back, keeping foreign sections and the file's encoding. Sections and Keys split
 * saved text so tests can check order. The OptionTest fixture gives each test a fresh temporary
 * folder. FakeWindow records what LoadWindowPlacement applies and supplies what
 * SaveWindowPlacement reads.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include "TestFiles.h"
#include "TestText.h"
#include "platform/TProfileFile.h"
#include "settings/Bindings.h"
#include "settings/uOption.h"

namespace {

// With 1920x1080 the size defaults are 80%: 1536x864. The overview defaults centre a 200x170 box:
// X=(1920-200)/2=860 and Y=(1080-170)/2=455.
const QSize Screen(1920, 1080);

using TestText::U;
using TestText::Utf16Le;

// Section names in file order, and key names of one section in file order.
QStringList Sections(const QString& text)
{
    // Collects every "[name]" line in file order. Each line must end right after the ']', so only
    // LF-ended text is split correctly.
    QStringList out;
    // The expression is static so it is built once for all calls.
    static const QRegularExpression header(QStringLiteral("^\\[(.*)\\]$"),
                                           QRegularExpression::MultilineOption);
    for (auto it = header.globalMatch(text); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

// The section is matched exactly and case-sensitively. Each key is the text before the first '=',
// and lines without '=' are skipped.
QStringList Keys(const QString& text, const QString& section)
{
    QStringList out;
    // This flag is set only while the lines belong to the wanted section. Any later header resets
    // it.
    bool inside = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (inside && line.contains(QLatin1Char('=')))
            out.append(line.section(QLatin1Char('='), 0, 0));
    }
    return out;
}

// Each test gets its own temporary folder, so no state carries over between tests.
class OptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT here stops the test when the folder cannot be made, before Path is used.
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.filePath(QStringLiteral("Zorvin.ini"));
    }

    // Writes the given bytes as the whole file, then constructs and loads with the 1920x1080
    // screen.
    TOption Loaded(const QByteArray& ini)
    {
        TestFiles::Write(Path, ini);
        TOption option(Path, Screen);
        option.Load();
        return option;
    }

    // The folder and everything written in it are removed when the fixture is destroyed.
    QTemporaryDir Dir;
    QString Path;
};

TEST_F(OptionTest, NoFileGivesEveryDefault)
{
    TOption o(Path, Screen);
    o.Load();
    // Loading a missing file must not create it.
    EXPECT_FALSE(QFile::exists(Path));  // loading writes nothing

    EXPECT_FALSE(o.LoopList);
    EXPECT_TRUE(o.ConfirmDelete);
    EXPECT_TRUE(o.ConfirmMove);
    EXPECT_FALSE(o.EnlargePicture);
    EXPECT_FALSE(o.ResetZoom);
    EXPECT_EQ(o.Buffer, 2);
    EXPECT_EQ(o.BackColor, 0);
    EXPECT_EQ(o.SortOrder, 0);
    EXPECT_TRUE(o.SortAscend);
    EXPECT_FALSE(o.OpenLastFile);
    EXPECT_FALSE(o.OpenLastFolder);
    EXPECT_EQ(o.StartFolder, QString());
    EXPECT_EQ(o.LastFile, QString());
    EXPECT_FALSE(o.AutoRotate);
    EXPECT_TRUE(o.MultiProcess);
    EXPECT_EQ(o.CaptionFormat, U("<path><name>  [<idx>/<count>] <zoom>%"));
    EXPECT_TRUE(o.NoCursorInFullScreen);
    EXPECT_EQ(o.ShrinkMode, 4);
    EXPECT_EQ(o.DragPixel, 20);
    EXPECT_TRUE(o.MenuVisible);
    EXPECT_EQ(o.DragPixel2, 50);
    EXPECT_TRUE(o.ShowLoading);
    EXPECT_EQ(o.LastDirForCopy, QString());
    EXPECT_FALSE(o.SpecifyWindowSize);
    // These two values follow Screen: 1920*0.8 and 1080*0.8.
    EXPECT_EQ(o.SpecifiedWidth, 1536);
    EXPECT_EQ(o.SpecifiedHeight, 864);
    EXPECT_EQ(o.DragSpeed, 2);
    EXPECT_EQ(o.Extensions, U("JPEG;JPG;GIF;BMP;ICO;CUR"));
    EXPECT_EQ(o.Language, 1041);
    EXPECT_EQ(o.SPIDir, QString());
    EXPECT_TRUE(o.DisableSPIs.isEmpty());
    EXPECT_TRUE(o.SlideShow.FullScr);
    EXPECT_FALSE(o.SlideShow.Enlarge);
    EXPECT_FALSE(o.SlideShow.Random);
    EXPECT_FALSE(o.SlideShow.Repeat);
    EXPECT_EQ(o.SlideShow.Interval, 5000);
    EXPECT_EQ(o.OverView.Width, 200);
    EXPECT_EQ(o.OverView.Height, 170);
    EXPECT_EQ(o.OverView.X, 860);
    EXPECT_EQ(o.OverView.Y, 455);
    EXPECT_FALSE(o.OverView.Active);
    EXPECT_FALSE(o.OverView.UseAlphaBlending);
    EXPECT_EQ(o.OverView.AlphaBlending, 128);
    EXPECT_TRUE(o.OverView.AutoFollow);
    EXPECT_FALSE(o.OverView.FastShrink);
    EXPECT_EQ(o.OverView.BaseSpot, 0);
    EXPECT_FALSE(o.OverView.LockPos);
    EXPECT_TRUE(o.Color.Manage);
    EXPECT_EQ(o.Color.MonitorProfile, QString());
    // No program slot is filled by default.
    for (const TProgramRec& rec : o.Programs) {
        EXPECT_FALSE(rec.Registered());
        EXPECT_TRUE(rec.Name.isEmpty() && rec.Param.isEmpty() && !rec.ExitAfterExecute);
    }
    // ZvFuncs has one entry per function. Entries from StoredFuncCount up carry no default key or
    // mouse binding.
    ASSERT_EQ(o.ZvFuncs.size(), size_t(ZvFuncCount));
    for (int i = StoredFuncCount; i < ZvFuncCount; ++i)
        EXPECT_TRUE(o.ZvFuncs[size_t(i)].Key.isEmpty() && o.ZvFuncs[size_t(i)].Mouse.isEmpty()) << i;
    // Spot checks by index; they depend on the order of ZvFuncTable.
    EXPECT_EQ(o.ZvFuncs[0].Name, U("NextImage"));
    EXPECT_EQ(o.ZvFuncs[0].Key, U("Down"));
    EXPECT_EQ(o.ZvFuncs[0].Mouse, U("MS_WHEELDOWN"));
    EXPECT_EQ(o.ZvFuncs[1].Key, U("Up"));
    EXPECT_EQ(o.ZvFuncs[1].Mouse, U("MS_WHEELUP"));
    EXPECT_EQ(o.ZvFuncs[2].Key, U("Del"));
    EXPECT_EQ(o.ZvFuncs[4].Key, U("Enter"));
    EXPECT_EQ(o.ZvFuncs[4].Mouse, U("MS_WHEELCLICK"));
    EXPECT_EQ(o.ZvFuncs[15].Name, U("Execute10"));
    EXPECT_EQ(o.ZvFuncs[39].Name, U("Refresh"));
    EXPECT_EQ(o.ZvFuncs[39].Key, U("F5"));
    EXPECT_TRUE(o.ZvFuncs[3].Key.isEmpty() && o.ZvFuncs[3].Mouse.isEmpty());
}

// One screen size with the four values derived from it.
struct ScreenCase {
    QSize screen;
    int32_t width, height, x, y;
};

class OptionScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(OptionScreen, SizeDefaultsFollowTheScreen)
{
    const ScreenCase& c = GetParam();
    // Only the constructor runs here, with no Load, so every value comes from the screen.
    const TOption o(QStringLiteral("/nonexistent/Zorvin.ini"), c.screen);
    EXPECT_EQ(o.SpecifiedWidth, c.width);
    EXPECT_EQ(o.SpecifiedHeight, c.height);
    EXPECT_EQ(o.OverView.X, c.x);
    EXPECT_EQ(o.OverView.Y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OptionScreen,
    ::testing::Values(ScreenCase{{1920, 1080}, 1536, 864, 860, 455},
                      ScreenCase{{1366, 768}, 1093, 614, 583, 299},  // 1092.8, 614.4
                      ScreenCase{{1367, 769}, 1094, 615, 583, 299},  // 1093.6, 615.2; .5 cut
                      ScreenCase{{100, 101}, 80, 81, -50, -34}));    // (100-200)/2, (101-170)/2

TEST_F(OptionTest, SaveOfANewFileWritesEverySectionInSaveOrderWithoutPrograms)
{
    TOption o(Path, Screen);
    o.Load();
    o.Save();
    const QString text = QString::fromUtf8(TestFiles::Read(Path));

    // Bindings come first. Programs is absent because no slot is registered, and Window is not
    // written by Save.
    EXPECT_EQ(Sections(text), QStringList({"MouseSettings", "KeySettings", "Option", "General",
                                           "OverView", "Susie", "SlideShow", "Color"}));
    EXPECT_EQ(Keys(text, QStringLiteral("Option")),
              QStringList({"LoopList", "ConfirmDelete", "ConfirmMove", "EnlargePicture",
                           "ResetZoom", "Buffer", "BackColor", "SortOrder", "SortAscend",
                           "OpenLastFile", "OpenLastFolder", "StartFolder", "LastFile",
                           "AutoRotate", "MultiProcess", "CaptionFormat", "NoCursorInFullScreen",
                           "ShrinkMode", "DragPixel", "MenuVisible", "DragPixel2", "ShowLoading",
                           "LastDirForCopy", "SpecifyWindowSize", "SpecifiedWidth",
                           "SpecifiedHeight", "DragSpeed", "NaturalOrder", "OrientAll",
                           "FullResolution", "DateTaken"}));
    EXPECT_EQ(Keys(text, QStringLiteral("General")), QStringList({"Extensions", "Language"}));
    EXPECT_EQ(Keys(text, QStringLiteral("OverView")),
              QStringList({"Width", "Height", "X", "Y", "Active", "UseAlphaBlending",
                           "AlphaBlending", "AutoFollow", "FastShrink", "BaseSpot", "LockPos"}));
    EXPECT_EQ(Keys(text, QStringLiteral("Susie")), QStringList({"SPIDir", "DisableSPIs"}));
    EXPECT_EQ(Keys(text, QStringLiteral("SlideShow")),
              QStringList({"FullScr", "Enlarge", "Random", "Repeat", "Interval"}));
    EXPECT_EQ(Keys(text, QStringLiteral("Color")), QStringList({"Manage", "MonitorProfile"}));
    // Both binding sections list exactly the first StoredFuncCount names of ZvFuncTable in table
    // order, and empty bindings still get a key.
    QStringList names;
    for (int i = 0; i < StoredFuncCount; ++i)
        names.append(U(ZvFuncTable[size_t(i)].Name));
    EXPECT_EQ(Keys(text, QStringLiteral("MouseSettings")), names);
    EXPECT_EQ(Keys(text, QStringLiteral("KeySettings")), names);

    // The leading '\n' in each line pins the key to a line start. Booleans are written as 1 and 0,
    // and empty values as nothing after '='.
    for (const char* line :
         {"\nCaptionFormat=<path><name>  [<idx>/<count>] <zoom>%\n", "\nConfirmDelete=1\n",
          "\nBuffer=2\n", "\nSpecifiedWidth=1536\n", "\nX=860\n", "\nDisableSPIs=\n",
          "\nExtensions=JPEG;JPG;GIF;BMP;ICO;CUR\n", "\nInterval=5000\n", "\nDelete=Del\n",
          "\nClose=\n", "\nNextImage=MS_WHEELDOWN\n", "\nManage=1\nMonitorProfile=\n"})
        EXPECT_TRUE(text.contains(U(line))) << line;
    // A new file is UTF-8 without a byte-order mark.
    EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
}

// Every member set away from its default survives Save and Load.
TEST_F(OptionTest, EveryMemberRoundTrips)
{
    // Every member gets a value unlike its default, so a member that is not saved would show up as
    // a mismatch.
    TOption o(Path, Screen);
    o.LoopList = true;
    o.ConfirmDelete = false;
    o.ConfirmMove = false;
    o.EnlargePicture = true;
    o.ResetZoom = true;
    o.AutoRotate = true;
    o.NoCursorInFullScreen = false;
    o.ShowLoading = false;
    o.Buffer = 7;
    o.BackColor = 16777215;
    o.OpenLastFile = true;
    o.OpenLastFolder = true;
    o.StartFolder = U("/home/u/写真/");
    o.LastFile = U("/home/u/写真/夕焼け.jpg");
    o.MultiProcess = false;
    o.CaptionFormat = U("<name> \"q\"");
    o.ShrinkMode = 3;
    o.SPIDir = U("/opt/spi");
    o.SortOrder = 2;
    o.SortAscend = false;
    o.Language = 1033;
    // A negative value checks that signs survive the text form.
    o.DragPixel = -5;
    o.DragPixel2 = 99;
    o.MenuVisible = false;
    o.LastDirForCopy = U("/tmp/x");
    o.SpecifyWindowSize = true;
    o.SpecifiedWidth = 640;
    o.SpecifiedHeight = 480;
    o.DragSpeed = 11;
    o.SlideShow = TSlideShowOption{false, true, true, true, 18000000};
    o.Extensions = U("PNG;TIFF");
    o.OverView = TOverViewOption{true, 10, 20, -30, 40, true, 200, false, true, 3, true};
    o.DisableSPIs = QStringList({"a.spi", "b.spi"});
    o.Color = TColorOption{false, U("/home/u/色/モニター.icc")};
    o.ZvFuncs[0].Key = U("Down,Space");
    o.ZvFuncs[0].Mouse = QString();
    o.ZvFuncs[5].Mouse = U("MS_RIGHTCLICK");
    // These bindings are looked up by name rather than by index.
    o.ZvFuncs[size_t(FunctionNumber("InfoOverlay"))].Mouse = U("MS_WHEELDOUBLE");
    o.ZvFuncs[size_t(FunctionNumber("Rename"))].Key = U("Shift+F2");
    o.NaturalOrder = o.OrientAll = o.FullResolution = o.DateTaken = true;
    o.Programs[0] = TProgramRec{U("表示"), U("/usr/bin/eog"), U("%File%"), true};
    o.Programs[9] = TProgramRec{U("gimp"), U("/usr/bin/gimp"), U("-n %File%"), false};
    o.Save();

    // The reload uses a different screen. Any size that silently fell back to a screen default
    // would then differ from the saved one.
    TOption back(Path, QSize(800, 600));
    back.Load();
    EXPECT_EQ(back.LoopList, o.LoopList);
    EXPECT_EQ(back.ConfirmDelete, o.ConfirmDelete);
    EXPECT_EQ(back.ConfirmMove, o.ConfirmMove);
    EXPECT_EQ(back.EnlargePicture, o.EnlargePicture);
    EXPECT_EQ(back.ResetZoom, o.ResetZoom);
    EXPECT_EQ(back.AutoRotate, o.AutoRotate);
    EXPECT_EQ(back.NoCursorInFullScreen, o.NoCursorInFullScreen);
    EXPECT_EQ(back.ShowLoading, o.ShowLoading);
    EXPECT_EQ(back.Buffer, o.Buffer);
    EXPECT_EQ(back.BackColor, o.BackColor);
    EXPECT_EQ(back.OpenLastFile, o.OpenLastFile);
    EXPECT_EQ(back.OpenLastFolder, o.OpenLastFolder);
    EXPECT_EQ(back.StartFolder, o.StartFolder);
    EXPECT_EQ(back.LastFile, o.LastFile);
    EXPECT_EQ(back.MultiProcess, o.MultiProcess);
    EXPECT_EQ(back.CaptionFormat, o.CaptionFormat);
    EXPECT_EQ(back.ShrinkMode, o.ShrinkMode);
    EXPECT_EQ(back.SPIDir, o.SPIDir);
    EXPECT_EQ(back.SortOrder, o.SortOrder);
    EXPECT_EQ(back.SortAscend, o.SortAscend);
    EXPECT_EQ(back.Language, o.Language);
    EXPECT_EQ(back.DragPixel, o.DragPixel);
    EXPECT_EQ(back.DragPixel2, o.DragPixel2);
    EXPECT_EQ(back.MenuVisible, o.MenuVisible);
    EXPECT_EQ(back.LastDirForCopy, o.LastDirForCopy);
    EXPECT_EQ(back.SpecifyWindowSize, o.SpecifyWindowSize);
    EXPECT_EQ(back.SpecifiedWidth, o.SpecifiedWidth);
    EXPECT_EQ(back.SpecifiedHeight, o.SpecifiedHeight);
    EXPECT_EQ(back.DragSpeed, o.DragSpeed);
    EXPECT_EQ(back.SlideShow.FullScr, o.SlideShow.FullScr);
    EXPECT_EQ(back.SlideShow.Enlarge, o.SlideShow.Enlarge);
    EXPECT_EQ(back.SlideShow.Random, o.SlideShow.Random);
    EXPECT_EQ(back.SlideShow.Repeat, o.SlideShow.Repeat);
    EXPECT_EQ(back.SlideShow.Interval, o.SlideShow.Interval);
    EXPECT_EQ(back.Extensions, o.Extensions);
    EXPECT_EQ(back.OverView.Active, o.OverView.Active);
    EXPECT_EQ(back.OverView.Height, o.OverView.Height);
    EXPECT_EQ(back.OverView.Width, o.OverView.Width);
    EXPECT_EQ(back.OverView.X, o.OverView.X);
    EXPECT_EQ(back.OverView.Y, o.OverView.Y);
    EXPECT_EQ(back.OverView.UseAlphaBlending, o.OverView.UseAlphaBlending);
    EXPECT_EQ(back.OverView.AlphaBlending, o.OverView.AlphaBlending);
    EXPECT_EQ(back.OverView.AutoFollow, o.OverView.AutoFollow);
    EXPECT_EQ(back.OverView.FastShrink, o.OverView.FastShrink);
    EXPECT_EQ(back.OverView.BaseSpot, o.OverView.BaseSpot);
    EXPECT_EQ(back.OverView.LockPos, o.OverView.LockPos);
    EXPECT_EQ(back.DisableSPIs, o.DisableSPIs);
    EXPECT_EQ(back.Color.Manage, o.Color.Manage);
    EXPECT_EQ(back.Color.MonitorProfile, o.Color.MonitorProfile);
    EXPECT_TRUE(back.NaturalOrder && back.OrientAll && back.FullResolution && back.DateTaken);
    // All ZvFuncs are compared, names included, so the table order must also survive.
    for (size_t i = 0; i < o.ZvFuncs.size(); ++i) {
        EXPECT_EQ(back.ZvFuncs[i].Name, o.ZvFuncs[i].Name) << i;
        EXPECT_EQ(back.ZvFuncs[i].Key, o.ZvFuncs[i].Key) << i;
        EXPECT_EQ(back.ZvFuncs[i].Mouse, o.ZvFuncs[i].Mouse) << i;
    }
    for (size_t n = 0; n < o.Programs.size(); ++n) {
        EXPECT_EQ(back.Programs[n].Name, o.Programs[n].Name) << n;
        EXPECT_EQ(back.Programs[n].Path, o.Programs[n].Path) << n;
        EXPECT_EQ(back.Programs[n].Param, o.Programs[n].Param) << n;
        EXPECT_EQ(back.Programs[n].ExitAfterExecute, o.Programs[n].ExitAfterExecute) << n;
    }
    const QString text = QString::fromUtf8(TestFiles::Read(Path));
    // Programs is written between Susie and SlideShow, with registered slots only. Fields are
    // joined by "<>", and ExitAfterExecute is written as TRUE or FALSE.
    EXPECT_TRUE(text.contains(U("\n[Programs]\nProg0=表示<>/usr/bin/eog<>%File%<>TRUE\n"
                                "Prog9=gimp<>/usr/bin/gimp<>-n %File%<>FALSE\n[SlideShow]\n")));
}

// The ini bytes to load, an accessor that widens one member to int64_t, and the value expected
// after Load.
struct ValueCase {
    const char* what;
    const char* ini;
    std::function<int64_t(const TOption&)> member;
    int64_t expected;
};

// Combines the temporary-file fixture with a parameter, so each case loads its own file.
class OptionValues : public OptionTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(OptionValues, ReadAsTheFileRulesSay)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(c.member(Loaded(c.ini)), c.expected) << c.what;
}

// These accessors are shared by several cases below.
const auto buffer = [](const TOption& o) -> int64_t { return o.Buffer; };
const auto interval = [](const TOption& o) -> int64_t { return o.SlideShow.Interval; };
const auto confirmDelete = [](const TOption& o) -> int64_t { return o.ConfirmDelete; };
const auto manageColor = [](const TOption& o) -> int64_t { return o.Color.Manage; };

// Worked rules: a Buffer below 1 becomes 1, and a non-number keeps the default 2. Intervals may be
// hex with "0x" or "$" (0x1388 is 5000), while "0x" alone keeps the default. SortOrder 259 and
// BaseSpot -1 come back as 3 and 255, so they are kept to a byte. A non-numeric boolean keeps its
// default: ConfirmDelete stays 1 and LoopList stays 0. A read Width moves the default X to
// (1920-300)/2=810, and a Height of INT32_MIN gives Y=(1080+2147483648)/2 without overflow.
INSTANTIATE_TEST_SUITE_P(
    Keys, OptionValues,
    ::testing::Values(
        ValueCase{"Buffer 0", "[Option]\nBuffer=0\n", buffer, 1},
        ValueCase{"Buffer -3", "[Option]\nBuffer=-3\n", buffer, 1},
        ValueCase{"Buffer 6", "[Option]\nBuffer=6\n", buffer, 6},
        ValueCase{"Buffer words", "[Option]\nBuffer=many\n", buffer, 2},
        ValueCase{"Interval 0x", "[SlideShow]\nInterval=0x1388\n", interval, 5000},
        ValueCase{"Interval $", "[SlideShow]\nInterval=$1388\n", interval, 5000},
        ValueCase{"Interval decimal", "[SlideShow]\nInterval=7000\n", interval, 7000},
        ValueCase{"Interval letters", "[SlideShow]\nInterval=five\n", interval, 5000},
        ValueCase{"Interval 0x alone", "[SlideShow]\nInterval=0x\n", interval, 5000},
        ValueCase{"SortOrder 259", "[Option]\nSortOrder=259\n",
                  [](const TOption& o) -> int64_t { return o.SortOrder; }, 3},
        ValueCase{"BaseSpot -1", "[OverView]\nBaseSpot=-1\n",
                  [](const TOption& o) -> int64_t { return o.OverView.BaseSpot; }, 255},
        ValueCase{"ConfirmDelete TRUE", "[Option]\nConfirmDelete=TRUE\n", confirmDelete, 1},
        ValueCase{"ConfirmDelete 0", "[Option]\nConfirmDelete=0\n", confirmDelete, 0},
        ValueCase{"ConfirmDelete 2", "[Option]\nConfirmDelete=2\n", confirmDelete, 1},
        ValueCase{"LoopList TRUE", "[Option]\nLoopList=TRUE\n",
                  [](const TOption& o) -> int64_t { return o.LoopList; }, 0},
        ValueCase{"DragSpeed out of range kept", "[Option]\nDragSpeed=99\n",
                  [](const TOption& o) -> int64_t { return o.DragSpeed; }, 99},
        ValueCase{"OverView X from Width read", "[OverView]\nWidth=300\n",
                  [](const TOption& o) -> int64_t { return o.OverView.X; }, 810},
        ValueCase{"OverView Y from Height read", "[OverView]\nHeight=-2147483648\n",
                  [](const TOption& o) -> int64_t { return o.OverView.Y; }, 1073742364},
        ValueCase{"OverView X given", "[OverView]\nWidth=300\nX=-7\n",
                  [](const TOption& o) -> int64_t { return o.OverView.X; }, -7},
        ValueCase{"names in any case", "[option]\nbuffer=9\n", buffer, 9},
        // Colour management stays on unless the file says 0.
        ValueCase{"Manage 0", "[Color]\nManage=0\n", manageColor, 0},
        ValueCase{"Manage 1", "[Color]\nManage=1\n", manageColor, 1},
        ValueCase{"Manage words", "[Color]\nManage=off\n", manageColor, 1},
        ValueCase{"Manage empty", "[Color]\nManage=\n", manageColor, 1},
        ValueCase{"Manage 0x0", "[Color]\nManage=0x0\n", manageColor, 0}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::to_string(info.index); });

// A key present with an empty value clears that binding instead of restoring the default. Section
// and key names match in any case, and missing keys keep their defaults.
TEST_F(OptionTest, BindingsPresentAndEmptyAreEmptyMissingOnesDefault)
{
    const TOption o = Loaded("[KeySettings]\nNextImage=\nrefresh=F5,Ctrl+R\n"
                             "[mousesettings]\nPREVIMAGE=MS_LEFTCLICK\n");
    EXPECT_EQ(o.ZvFuncs[0].Key, QString());
    EXPECT_EQ(o.ZvFuncs[0].Mouse, U("MS_WHEELDOWN"));
    EXPECT_EQ(o.ZvFuncs[1].Key, U("Up"));
    EXPECT_EQ(o.ZvFuncs[1].Mouse, U("MS_LEFTCLICK"));
    EXPECT_EQ(o.ZvFuncs[39].Key, U("F5,Ctrl+R"));
}

// Fields are split on "<>" and trimmed, so " Gimp " gives "Gimp". Only the exact "TRUE" sets
// ExitAfterExecute. Missing trailing fields stay empty, and Prog10 lies beyond the ten slots, so
// it is not read.
TEST_F(OptionTest, ProgramRecordsKeepTheirFieldsByPosition)
{
    const TOption o = Loaded("[Programs]\n"
                             "Prog0=View<>/usr/bin/eog<>%File%<>TRUE\n"
                             "Prog1=View<>/usr/bin/eog<>%File%<>true\n"
                             "Prog2= Gimp <> /usr/bin/gimp \n"
                             "Prog3=x<><>%File%<>TRUE\n"
                             "Prog4=NoParam<>/usr/bin/feh<><>TRUE\n"
                             "Prog10=ignored<>/bin/true<>%File%<>TRUE\n");
    EXPECT_EQ(o.Programs[0].Name, U("View"));
    EXPECT_EQ(o.Programs[0].Path, U("/usr/bin/eog"));
    EXPECT_EQ(o.Programs[0].Param, U("%File%"));
    EXPECT_TRUE(o.Programs[0].ExitAfterExecute);
    EXPECT_FALSE(o.Programs[1].ExitAfterExecute);
    EXPECT_EQ(o.Programs[2].Name, U("Gimp"));
    EXPECT_EQ(o.Programs[2].Path, U("/usr/bin/gimp"));
    EXPECT_EQ(o.Programs[2].Param, QString());
    EXPECT_FALSE(o.Programs[2].ExitAfterExecute);
    // An empty field stays empty: the fields after it do not move up.
    EXPECT_EQ(o.Programs[3].Path, QString());
    EXPECT_FALSE(o.Programs[3].Registered());
    EXPECT_EQ(o.Programs[4].Path, U("/usr/bin/feh"));
    EXPECT_EQ(o.Programs[4].Param, QString());
    EXPECT_TRUE(o.Programs[4].ExitAfterExecute);
    for (size_t n = 5; n < 10; ++n)
        EXPECT_FALSE(o.Programs[n].Registered()) << n;

    // A program without parameter survives a save and a load unchanged.
    TOption copy = o;
    copy.Save();
    TOption back(Path, Screen);
    back.Load();
    EXPECT_EQ(back.Programs[4].Param, QString());
    EXPECT_TRUE(back.Programs[4].ExitAfterExecute);
}

// The foreign section and the comment line are there to check that saving keeps what TOption does
// not own.
TEST_F(OptionTest, UnregisteredProgramsDisappearFromTheFile)
{
    TOption o = Loaded("[Programs]\nProg0=a<>/bin/a<>%File%<>FALSE\n; mine\n"
                       "Prog4=b<>/bin/b<>%File%<>FALSE\n[Keep]\nx=1\n");
    o.Programs[0].Path.clear();
    o.Save();
    TOption back(Path, Screen);
    back.Load();
    EXPECT_FALSE(back.Programs[0].Registered());
    EXPECT_EQ(back.Programs[4].Path, U("/bin/b"));
    const QString text = QString::fromUtf8(TestFiles::Read(Path));
    EXPECT_FALSE(text.contains(U("Prog0")));
    EXPECT_EQ(Keys(text, QStringLiteral("Programs")), QStringList({"Prog4"}));
    // The existing section keeps its place at the start of the file, and the sections TOption adds
    // follow it.
    EXPECT_TRUE(text.startsWith(U("[Keep]\nx=1\n[MouseSettings]\n")));

    o.Programs[4].Path.clear();
    o.Save();
    // Once no slot is registered, the whole Programs section is dropped, not left empty.
    EXPECT_FALSE(Sections(QString::fromUtf8(TestFiles::Read(Path))).contains(U("Programs")));
}

// The stored form separates names with ';'. A trailing ';' yields an empty last name.
TEST_F(OptionTest, DisableSpisUseTheirDelimitedForm)
{
    EXPECT_EQ(Loaded("[Susie]\nDisableSPIs=a.spi;b.spi\n").DisableSPIs,
              QStringList({"a.spi", "b.spi"}));
    EXPECT_EQ(Loaded("[Susie]\nDisableSPIs=a.spi;\n").DisableSPIs, QStringList({"a.spi", ""}));

    TOption o(Path, Screen);
    o.DisableSPIs = QStringList({QString()});
    o.Save();
    // A list holding one empty name is written as two blanks.
    EXPECT_TRUE(TestFiles::Read(Path).contains("\nDisableSPIs=  \n"));

    // Names with blanks come back from the file as they were written.
    o.DisableSPIs = QStringList({"my plugin.spi", "b.spi", "last one.spi"});
    o.Save();
    TOption back(Path, Screen);
    back.Load();
    EXPECT_EQ(back.DisableSPIs, o.DisableSPIs);
}

// 3000 characters in the file load as the first 2047.
TEST_F(OptionTest, ValuesAreCutTo2047Characters)
{
    const QByteArray folder(3000, 'f');
    EXPECT_EQ(Loaded("[Option]\nStartFolder=" + folder + "\n").StartFolder,
              QString::fromLatin1(folder.left(2047)));
}

// A UTF-16LE file with a byte-order mark, CRLF line ends, a comment line and lower- or upper-case
// names, as a person might write it.
TEST_F(OptionTest, HandWrittenUtf16FileKeepsItsBytesAndSpelling)
{
    const QString head = U("[option]\r\n; 手で書いたメモ\r\nlastfile=C:/写真/夕焼け.jpg\r\n");
    TestFiles::Write(Path, "\xFF\xFE" + Utf16Le(head + U("LOOPLIST=1\r\n")));
    TOption o(Path, Screen);
    o.Load();
    EXPECT_TRUE(o.LoopList);
    EXPECT_EQ(o.LastFile, U("C:/写真/夕焼け.jpg"));
    o.LoopList = false;
    o.Save();

    const QByteArray after = TestFiles::Read(Path);
    // After saving, the mark, the comment, the CRLF ends and the file's own spelling of names are
    // unchanged. The missing key ConfirmDelete is added right after the existing LOOPLIST line.
    EXPECT_TRUE(after.startsWith("\xFF\xFE" + Utf16Le(head + U("LOOPLIST=0\r\nConfirmDelete=1\r\n"))));
    const TProfileFile ini(Path);
    EXPECT_EQ(ini.Encoding(), TProfileFile::TEncoding::Utf16Le);
    EXPECT_EQ(ini.ReadString(U("MouseSettings"), U("NextImage"), {}), U("MS_WHEELDOWN"));
    QString text;
    // Decodes the bytes after the two-byte mark as little-endian UTF-16 pairs.
    for (qsizetype i = 2; i + 1 < after.size(); i += 2)
        text += QChar(char16_t(uchar(after[i]) | (uchar(after[i + 1]) << 8)));
    // Each key appears once, so no second line with the canonical spelling was added beside the
    // file's own.
    EXPECT_EQ(text.count(U("\nlooplist="), Qt::CaseInsensitive), 1);
    EXPECT_EQ(text.count(U("\nlastfile="), Qt::CaseInsensitive), 1);
}

TEST_F(OptionTest, RefusedSaveThrowsTheWriteError)
{
    // A folder takes the settings file's name, so writing must fail.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("Zorvin.ini")));
    TOption o(Path, Screen);
    o.Load();
    try {
        o.Save();
        FAIL() << "no error";
    } catch (const EProfileWriteError& e) {
        // The error message is the path followed by a fixed suffix.
        EXPECT_EQ(e.Message(), Path + U(" に書き込めません"));
    }
}

TEST_F(OptionTest, MultiProcessIsReadOnItsOwn)
{
    // With no file this reads true. The static reader needs no TOption and no Load.
    EXPECT_TRUE(TOption::ReadMultiProcess(Path));
    TestFiles::Write(Path, "[Option]\nMultiProcess=0\n");
    EXPECT_FALSE(TOption::ReadMultiProcess(Path));
}

// ---- window placement ------------------------------------------------------

class FakeWindow : public IWindowPlacement {
public:
    // Returns whatever the test stored, so SaveWindowPlacement writes exactly that.
    TWindowPlacement GetWindowPlacement() const override { return Placement; }
    void SetWindowPlacement(const TWindowPlacement& placement) override
    {
        Placement = placement;
        // Counts how many times a placement was applied; each load is expected to apply exactly
        // one.
        ++Applied;
    }
    QRect CurrentBounds() const override { return Bounds; }
    QList<QRect> ScreenAreas() const override { return Screens; }

    // Left 10, top 20, size 542x424; as a TWindowRect this is {10, 20, 552, 444}.
    QRect Bounds{10, 20, 542, 424};
    // An empty list means no fitting step runs.
    QList<QRect> Screens;  // none: the placement is taken as it stands
    TWindowPlacement Placement;
    int Applied = 0;
};

struct PlacementCase {
    const char* what;
    const char* ini;
    TWindowRect rect;
    bool maximized;
};

class OptionPlacement : public OptionTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(OptionPlacement, LoadsTheNormalRectangleAndState)
{
    const PlacementCase& c = GetParam();
    TestFiles::Write(Path, c.ini);
    // No Load runs here: LoadWindowPlacement reads the file itself, including the Option keys that
    // set a specified size.
    const TOption o(Path, Screen);
    FakeWindow window;
    o.LoadWindowPlacement(window);
    ASSERT_EQ(window.Applied, 1);
    const TWindowRect& r = window.Placement.NormalRect;
    EXPECT_EQ(r.Left, c.rect.Left) << c.what;
    EXPECT_EQ(r.Top, c.rect.Top) << c.what;
    EXPECT_EQ(r.Right, c.rect.Right) << c.what;
    EXPECT_EQ(r.Bottom, c.rect.Bottom) << c.what;
    EXPECT_EQ(window.Placement.Maximized, c.maximized) << c.what;
}

// With nothing stored, the current bounds are used. State 1 means maximized, and State 2 reads as
// normal. A specified size replaces the stored size and drops maximized: 100+800-1=899 and
// 50+600-1=649, or 10+1536-1=1545 from the screen default. At the edge, Right stays at Left
// instead of overflowing, and a negative height leaves Bottom at Top.
INSTANTIATE_TEST_SUITE_P(
    Files, OptionPlacement,
    ::testing::Values(
        PlacementCase{"nothing stored", "", {10, 20, 552, 444}, false},
        PlacementCase{"stored", "[Window]\nState=0\nLeft=5\nTop=6\nRight=705\nBottom=506\n",
                      {5, 6, 705, 506}, false},
        PlacementCase{"maximized", "[Window]\nState=1\nLeft=5\nTop=6\nRight=705\nBottom=506\n",
                      {5, 6, 705, 506}, true},
        PlacementCase{"state 2 is normal", "[Window]\nState=2\n", {10, 20, 552, 444}, false},
        PlacementCase{"specified size",
                      "[Option]\nSpecifyWindowSize=1\nSpecifiedWidth=800\nSpecifiedHeight=600\n"
                      "[Window]\nState=1\nLeft=100\nTop=50\nRight=5000\nBottom=5000\n",
                      {100, 50, 899, 649}, false},
        PlacementCase{"specified size from the screen", "[Option]\nSpecifyWindowSize=1\n",
                      {10, 20, 1545, 883}, false},
        PlacementCase{"no overflow at the edge",
                      "[Option]\nSpecifyWindowSize=1\nSpecifiedWidth=800\nSpecifiedHeight=-5\n"
                      "[Window]\nLeft=2147483647\nTop=-2147483648\n",
                      {2147483647, INT32_MIN, 2147483647, INT32_MIN}, false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::to_string(info.index); });

TEST_F(OptionTest, SavedPlacementFollowsTheSettingsAndReadsBack)
{
    TOption o(Path, Screen);
    o.Save();
    FakeWindow window;
    // The normal rectangle is left, top, right, bottom, followed by the maximized flag.
    window.Placement = TWindowPlacement{{-8, 30, 1200, 900}, true};
    o.SaveWindowPlacement(window);

    const QString text = QString::fromUtf8(TestFiles::Read(Path));
    // Window is appended after the sections Save wrote. Its keys come in the order State, Left,
    // Top, Right, Bottom.
    EXPECT_EQ(Sections(text).last(), U("Window"));
    EXPECT_TRUE(text.endsWith(U("[Window]\nState=1\nLeft=-8\nTop=30\nRight=1200\nBottom=900\n")));

    FakeWindow other;
    o.LoadWindowPlacement(other);
    EXPECT_TRUE(other.Placement.Maximized);
    EXPECT_EQ(other.Placement.NormalRect.Left, -8);
    EXPECT_EQ(other.Placement.NormalRect.Bottom, 900);
}

// A placement that no screen can show is fitted before it is applied, and
// one that the window reports off screen is fitted before it is written.
TEST_F(OptionTest, PlacementIsFittedToTheScreensBothWays)
{
    // A rectangle far larger than any screen.
    TestFiles::Write(Path, "[Window]\nLeft=0\nTop=-2147483648\nRight=2147483647\nBottom=2147483647\n");
    const TOption o(Path, Screen);
    FakeWindow window;
    window.Screens = {QRect(0, 0, 1920, 1080)};
    o.LoadWindowPlacement(window);
    const TWindowRect& r = window.Placement.NormalRect;
    // On load it is cut to the one screen area.
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Right, 1920);
    EXPECT_EQ(r.Bottom, 1080);

    // A 600x400 window far above and right of the screen.
    window.Placement = TWindowPlacement{{5000, -9000, 5600, -8600}, false};
    o.SaveWindowPlacement(window);
    const TProfileFile saved(Path);
    // When saved, it is moved inside the screen with its size kept: Left=1920-600=1320 and Top=0.
    EXPECT_EQ(saved.ReadInteger(U("Window"), U("Left"), -1), 1320);
    EXPECT_EQ(saved.ReadInteger(U("Window"), U("Top"), -1), 0);
    EXPECT_EQ(saved.ReadInteger(U("Window"), U("Right"), -1), 1920);
    EXPECT_EQ(saved.ReadInteger(U("Window"), U("Bottom"), -1), 400);
}

} // namespace
