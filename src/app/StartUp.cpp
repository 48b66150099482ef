#include "app/StartUp.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "app/FullScreen.h"
#include "app/MainActions.h"
#include "app/TImageArea.h"
#include "app/TMainClient.h"
#include "app/ThumbnailHost.h"
#include "app/Toolbars.h"
#include "app/uMain.h"
#include "decode/HeadStartDecode.h"
#include "decode/MonitorProfile.h"
#include "decode/LoadSlot.h"
#include "decode/PluginExtensions.h"
#include "decode/PluginLoad.h"
#include "decode/SPIs.h"
#include "display/uZorvinView.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/DisplayProfile.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"

namespace {

constexpr int IconDelayWithoutImage = 1000;  // ms

} // namespace

TStartUp::TStartUp(TfrmMain& window, TMainActions& actions, TToolbars& bars, TMainClient* client, QSize screen)
    : FWindow(window), FActions(actions), FBars(bars), FClient(client),
      FSusieExtensions(std::make_unique<TPluginExtensions>()),
      // Until the window shows, the primary screen's profile: the screen it
      // opens on is known then.
      FDisplayProfile(std::make_unique<TDisplayProfile>())
{
    FDecodeParams = std::make_shared<TLiveDecodeParams>(SettingsDecodeParams(screen));
    FDisplayProfile->OnChanged = [this] { MonitorProfileChanged(); };
}

TStartUp::~TStartUp() = default;

void TStartUp::SetPluginLoad(std::unique_ptr<TPluginLoad> load)
{
    FPluginLoad = std::move(load);
}

// What the settings give the decodes, with the profile of the monitor the
// window is on.
TDecodeParams TStartUp::SettingsDecodeParams(QSize screen) const
{
    const TOption& option = FWindow.Option();
    TDecodeParams params = DecodeParamsOf(option, screen, FSusieExtensions.get());
    params.MonitorProfile = MonitorProfileInUse(option.Color.MonitorProfile, FDisplayProfile->Profile());
    return params;
}

bool TStartUp::ReplaceDecodeParams()
{
    return FDecodeParams->Replace(SettingsDecodeParams(FDecodeParams->Current()->ScreenSize));
}

// The monitor's profile changed: the pictures held are decoded again.
void TStartUp::MonitorProfileChanged()
{
    TZorvinView* view = FWindow.View();
    const bool replaced = ReplaceDecodeParams();
    if (replaced)
        FWindow.Thumbnails().ApplyColors();
    if (replaced && view) {
        view->RefreshList();
        view->RefreshView(true);
    }
}

void TStartUp::FirstShow()
{
    // The monitor's profile first: the early picture is taken only when it
    // was converted for the screen the window is on.
    FDisplayProfile->Follow(FWindow.windowHandle());
    FWindow.FullScreen().StartRevealCheck();
    const bool menu = FWindow.Option().MenuVisible;
    FActions["actToggleMenu"]->setChecked(menu);
    FWindow.MenuDock()->setVisible(menu);
    FWindow.CreateView(LoaderDecode(), LoaderPreview());
    // The start file's picture, decoded ahead, is the first frame; the rest
    // of the start (bars, plug-ins, the folder's list, the caption) follows
    // it. Without one, the start finishes before the first frame.
    const QImage early = EarlyPicture();
    if (early.isNull()) {
        Finish(false);
        return;
    }
    FWindow.View()->ShowEarlyPicture(early);
    FWindow.Area()->AfterNextPaint = [this] { Finish(true); };
}

// The start file's picture when the head start decoded it for the window's
// settings and screen; the parameters in force must match its own.
QImage TStartUp::EarlyPicture() const
{
    if (!FHeadStart || FStartPath.isEmpty())
        return QImage();
    return FHeadStart->Peek(QFileInfo(FStartPath).absoluteFilePath(), *FDecodeParams->Current());
}

TDecodeFunc TStartUp::LoaderDecode() const
{
    // The plug-ins arrive before anything is opened (Finish): the loader
    // reads their extension list, filled in place, and the collection from
    // FPluginHandle at each decode.
    return [head = FHeadStart, plugins = FPluginHandle, live = FDecodeParams](
               TBufImage* slot, const QString& path, bool autoRotate) {
        TDecodeParams q = *live->Current();
        q.AutoRotate = autoRotate;
        q.Page = slot->WantedPage;
        q.FullSize = slot->WantFullSize;
        q.Plugins = plugins->load();
        if (!head || !head->Take(path, q, slot))
            LoadSlot(slot, path, q);
    };
}

// The previews of plug-in formats, with the parameters and plug-ins in
// force at each one, as the decode has them.
TPreviewFunc TStartUp::LoaderPreview() const
{
    return [plugins = FPluginHandle, live = FDecodeParams](TBufImage* slot, const QString& path, bool autoRotate) {
        TDecodeParams q = *live->Current();
        q.AutoRotate = autoRotate;
        q.Plugins = plugins->load();
        LoadPreview(slot, path, q);
    };
}

// Everything of the start that the first frame does not show; framed when
// that frame is on screen already.
void TStartUp::Finish(bool framed)
{
    FStarting = false;
    StartPluginLoad();  // while the bars are built
    if (!FBars.Built())
        FWindow.BuildBars();
    FWindow.BuildProgramsMenu();  // with the programs as the settings have them now
    if (framed)
        LoadIconsOnce();  // the bars arrive whole, with the menus' icons
    FClient->ReserveDockHeight(-1);
    FBars.RememberHeight();
    LoadPlugins();
    FHeadStart.reset();  // the loader holds it until the start file is taken
    CheckSortMarks();
    TOption& option = FWindow.Option();
    if (option.StartFolder.isEmpty())
        option.StartFolder = ProgramFolder::Path();
    FWindow.UpdateActions();
    FWindow.ApplyKeyBindings();

    // The menus' icons come after the first picture is on screen; a window
    // that shows none gets them a moment after it appears.
    QTimer::singleShot(IconDelayWithoutImage, this, [this] { LoadIconsOnce(); });
    if (!FStartPath.isEmpty())
        FWindow.OpenPath(FStartPath, true);
    else if (option.OpenLastFile)
        FWindow.OpenPath(option.LastFile, false);
}

void TStartUp::CheckSortMarks()
{
    const TOption& option = FWindow.Option();
    static const char* const sorts[] = {"actSortName", "actSortSize", "actSortDate", "actSortRandom"};
    if (option.SortOrder >= 0 && option.SortOrder < 4)
        FActions[sorts[option.SortOrder]]->setChecked(true);
    FActions["actSortAscend"]->setChecked(option.SortAscend);
    FActions["actNaturalOrder"]->setChecked(option.NaturalOrder);
}

void TStartUp::LoadIconsOnce()
{
    if (FIconsLoaded)
        return;
    FIconsLoaded = true;
    FActions.LoadIcons();
}

void TStartUp::IconsAfterNextPaint()
{
    if (FIconsLoaded)
        return;
    FIconsLoaded = true;
    FWindow.Area()->AfterNextPaint = [this] { FActions.LoadIcons(); };
}

// The plug-ins of SPIDir, or of the installed plug-in folder and the
// program's folder when SPIDir is empty, loaded on a thread of their own:
// started by the program's first lines when the first frame needs them, else
// at the start of Finish.
void TStartUp::StartPluginLoad()
{
    const TOption& option = FWindow.Option();
    if (!FPluginLoad)
        FPluginLoad = std::make_unique<TPluginLoad>(option.SPIDir, option.DisableSPIs,
                                                    QCoreApplication::applicationDirPath());
}

void TStartUp::LoadPlugins()
{
    StartPluginLoad();
    // The load itself stays until the window goes: its thread may still be
    // decoding the start file for the loader.
    TLoadedPlugins loaded = FPluginLoad->Take();
    FSPIs = std::move(loaded.Plugins);
    // The loader thread may be classifying files right now: the list is
    // published whole, never changed in place.
    FSusieExtensions->Publish(std::move(*loaded.Extensions));
    FPluginHandle->store(FSPIs.get());
}
