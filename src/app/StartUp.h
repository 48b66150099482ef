#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <memory>

#include "imagelist/uImgLoader.h"

class TfrmMain;
class TMainActions;
class TMainClient;
class TToolbars;
class THeadStartDecode;
class TLiveDecodeParams;
class TPluginExtensions;
class TPluginLoad;
class TSPIs;
class TDisplayProfile;
struct TDecodeParams;

// The window's start: the decode parameters the settings give, the plug-ins
// loaded on a thread of their own, the start file's picture decoded ahead as
// the first frame, and the rest of the start (bars, plug-ins, menus' icons,
// the start file or the last one) after that frame. Owns the plug-ins, the
// extensions they declare and the decode parameters in force, which the
// options replace; the window's view reads them until its loader is joined,
// so the window destroys the view first.
class TStartUp : public QObject {
public:
    // The decode parameters come from the window's settings, read already,
    // for the screen pictures are fitted to.
    TStartUp(TfrmMain& window, TMainActions& actions, TToolbars& bars, TMainClient* client, QSize screen);
    ~TStartUp() override;

    void SetStartPath(const QString& path) { FStartPath = path; }
    void SetHeadStart(std::shared_ptr<THeadStartDecode> head) { FHeadStart = std::move(head); }
    void SetPluginLoad(std::unique_ptr<TPluginLoad> load);

    // The first showing: the view, then the early picture with the rest of
    // the start after it is painted, or the whole start at once.
    void FirstShow();
    // Until the rest of the start has run, a painted picture is the early
    // one: no list, no caption yet.
    bool Starting() const { return FStarting; }
    // The menus' icons after the next paint, once.
    void IconsAfterNextPaint();

    // The loader's decode: with the parameters in force at each decode and
    // the plug-ins once they are loaded, the start file's picture taken from
    // the head start when it matches.
    TDecodeFunc LoaderDecode() const;
    TPreviewFunc LoaderPreview() const;
    TLiveDecodeParams& DecodeParams() const { return *FDecodeParams; }
    // The decodes take the parameters the settings and the monitor give now;
    // true when pictures decoded with the old ones look different (colours
    // for another monitor, a transparent picture on the old background).
    bool ReplaceDecodeParams();
    const TPluginExtensions* SusieExtensions() const { return FSusieExtensions.get(); }
    TSPIs* Plugins() const { return FSPIs.get(); }

private:
    QImage EarlyPicture() const;
    void Finish(bool framed);
    void StartPluginLoad();
    void LoadPlugins();
    void LoadIconsOnce();
    void CheckSortMarks();
    TDecodeParams SettingsDecodeParams(QSize screen) const;
    void MonitorProfileChanged();

    TfrmMain& FWindow;
    TMainActions& FActions;
    TToolbars& FBars;
    TMainClient* FClient;
    // The plug-ins and their extensions; the loader reads both.
    std::unique_ptr<TPluginExtensions> FSusieExtensions;
    std::unique_ptr<TSPIs> FSPIs;
    std::unique_ptr<TPluginLoad> FPluginLoad;
    // The collection for the loader's decodes; null until the start's rest.
    std::shared_ptr<std::atomic<TSPIs*>> FPluginHandle = std::make_shared<std::atomic<TSPIs*>>(nullptr);
    // The profile the display announces for the window's screen, followed
    // from the first showing on.
    std::unique_ptr<TDisplayProfile> FDisplayProfile;
    std::shared_ptr<TLiveDecodeParams> FDecodeParams;
    QString FStartPath;
    std::shared_ptr<THeadStartDecode> FHeadStart;
    bool FIconsLoaded = false;
    bool FStarting = true;
};
