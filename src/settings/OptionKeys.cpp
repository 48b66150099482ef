/*
 * Lists every setting's INI section and key together with the TOption member bound to it, in a
 * static table handed out as a span. Each row's accessor is a captureless lambda, turned into a
 * plain function pointer by the unary plus, that returns a reference to its member. A few rows
 * carry extra values: Buffer a 1, the overview's X and Y INT32_MIN together with a function that
 * centres the window on a screen, and the Programs row a TOptionKey::TPrograms value in place of
 * an accessor.
 */
#include "settings/OptionKeys.h"

#include "settings/uOption.h"

// The member a row reads and writes; the unary plus makes the lambda the
// plain function the row keeps.
#define OPTION_MEMBER(path) +[](TOption& o) -> decltype((o.path)) { return o.path; }

namespace {

// Centres the overview horizontally from the screen's width and the overview Width of the options
// passed in.
int32_t OverViewX(const TOption& read, QSize screen)
{
    return CentredOnScreen(screen.width(), read.OverView.Width);
}

int32_t OverViewY(const TOption& read, QSize screen)
{
    return CentredOnScreen(screen.height(), read.OverView.Height);
}

// In the accessors, decltype of the parenthesised member is an lvalue reference, so each one
// returns the member itself for reading and writing. Rows keep the order written here, and the
// General rows sit among the Option rows.
const TOptionKey Keys[] = {
    {"Option", "LoopList", OPTION_MEMBER(LoopList)},
    {"Option", "ConfirmDelete", OPTION_MEMBER(ConfirmDelete)},
    {"Option", "ConfirmMove", OPTION_MEMBER(ConfirmMove)},
    {"Option", "EnlargePicture", OPTION_MEMBER(EnlargePicture)},
    {"Option", "ResetZoom", OPTION_MEMBER(ResetZoom)},
    {"Option", "Buffer", OPTION_MEMBER(Buffer), 1},
    {"Option", "BackColor", OPTION_MEMBER(BackColor)},
    {"Option", "SortOrder", OPTION_MEMBER(SortOrder)},
    {"Option", "SortAscend", OPTION_MEMBER(SortAscend)},
    {"Option", "OpenLastFile", OPTION_MEMBER(OpenLastFile)},
    {"Option", "OpenLastFolder", OPTION_MEMBER(OpenLastFolder)},
    {"Option", "StartFolder", OPTION_MEMBER(StartFolder)},
    {"Option", "LastFile", OPTION_MEMBER(LastFile)},
    {"Option", "AutoRotate", OPTION_MEMBER(AutoRotate)},
    {"Option", "MultiProcess", OPTION_MEMBER(MultiProcess)},
    {"Option", "CaptionFormat", OPTION_MEMBER(CaptionFormat)},
    {"Option", "NoCursorInFullScreen", OPTION_MEMBER(NoCursorInFullScreen)},
    {"Option", "ShrinkMode", OPTION_MEMBER(ShrinkMode)},
    {"Option", "DragPixel", OPTION_MEMBER(DragPixel)},
    {"Option", "MenuVisible", OPTION_MEMBER(MenuVisible)},
    {"Option", "DragPixel2", OPTION_MEMBER(DragPixel2)},
    {"General", "Extensions", OPTION_MEMBER(Extensions)},
    {"Option", "ShowLoading", OPTION_MEMBER(ShowLoading)},
    {"Option", "LastDirForCopy", OPTION_MEMBER(LastDirForCopy)},
    {"General", "Language", OPTION_MEMBER(Language)},
    {"Option", "SpecifyWindowSize", OPTION_MEMBER(SpecifyWindowSize)},
    {"Option", "SpecifiedWidth", OPTION_MEMBER(SpecifiedWidth)},
    {"Option", "SpecifiedHeight", OPTION_MEMBER(SpecifiedHeight)},
    {"Option", "DragSpeed", OPTION_MEMBER(DragSpeed)},
    {"Option", "NaturalOrder", OPTION_MEMBER(NaturalOrder)},
    {"Option", "OrientAll", OPTION_MEMBER(OrientAll)},
    {"Option", "FullResolution", OPTION_MEMBER(FullResolution)},
    {"Option", "DateTaken", OPTION_MEMBER(DateTaken)},

    {"OverView", "Width", OPTION_MEMBER(OverView.Width)},
    {"OverView", "Height", OPTION_MEMBER(OverView.Height)},
    {"OverView", "X", OPTION_MEMBER(OverView.X), INT32_MIN, OverViewX},
    {"OverView", "Y", OPTION_MEMBER(OverView.Y), INT32_MIN, OverViewY},
    {"OverView", "Active", OPTION_MEMBER(OverView.Active)},
    {"OverView", "UseAlphaBlending", OPTION_MEMBER(OverView.UseAlphaBlending)},
    {"OverView", "AlphaBlending", OPTION_MEMBER(OverView.AlphaBlending)},
    {"OverView", "AutoFollow", OPTION_MEMBER(OverView.AutoFollow)},
    {"OverView", "FastShrink", OPTION_MEMBER(OverView.FastShrink)},
    {"OverView", "BaseSpot", OPTION_MEMBER(OverView.BaseSpot)},
    {"OverView", "LockPos", OPTION_MEMBER(OverView.LockPos)},

    {"Susie", "SPIDir", OPTION_MEMBER(SPIDir)},
    {"Susie", "DisableSPIs", OPTION_MEMBER(DisableSPIs)},

    {"Programs", "Prog", TOptionKey::TPrograms{}},

    {"SlideShow", "FullScr", OPTION_MEMBER(SlideShow.FullScr)},
    {"SlideShow", "Enlarge", OPTION_MEMBER(SlideShow.Enlarge)},
    {"SlideShow", "Random", OPTION_MEMBER(SlideShow.Random)},
    {"SlideShow", "Repeat", OPTION_MEMBER(SlideShow.Repeat)},
    {"SlideShow", "Interval", OPTION_MEMBER(SlideShow.Interval)},

    {"Color", "Manage", OPTION_MEMBER(Color.Manage)},
    {"Color", "MonitorProfile", OPTION_MEMBER(Color.MonitorProfile)},
};

} // namespace

std::span<const TOptionKey> OptionKeys()
{
    // The array converts to a span over its whole static storage, which lives as long as the
    // program.
    return Keys;
}

int32_t CentredOnScreen(int screenSide, int32_t size)
{
    // The subtraction is done in 64 bits, so it cannot overflow, and the division truncates toward
    // zero. For example, a screen of 1920 and a size of 801 give 559, while a size larger than the
    // screen gives a negative origin: 1000 and 1200 give -100.
    return int32_t((int64_t(screenSide) - int64_t(size)) / 2);
}
