#pragma once

// Loading the plug-ins for the viewer: the folder from SPIDir (the default
// folders when it is empty), the DisableSPIs names loaded and listed but
// disabled, and the list of ".ext" entries that the enabled image-input
// plug-ins declare, which the file-type classification reads.
//
// Loading the shared objects and their libraries takes tens of milliseconds,
// so the program starts it on a thread of its own at its first lines, while
// the application and the window are built.

#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "decode/HeadStartDecode.h"
#include "decode/SPIs.h"

struct TLoadedPlugins {
    std::unique_ptr<TSPIs> Plugins;  // null when another collection exists
    std::unique_ptr<QStringList> Extensions = std::make_unique<QStringList>();
};

// appDir: the program's folder, searched with the installed plug-in folder
// when spiDir is empty.
TLoadedPlugins LoadPlugins(const QString& spiDir, const QStringList& disabled, const QString& appDir);

class TPluginLoad {
public:
    using TLoadFunc = std::function<TLoadedPlugins(const QString& spiDir, const QStringList& disabled,
                                                   const QString& appDir)>;

    // A head start given is handed the plug-ins as soon as they are loaded,
    // on this load's thread, to decode a start file of their formats. The
    // load is LoadPlugins unless another is given (tests). A load that
    // throws is logged and gives no plug-ins.
    TPluginLoad(const QString& spiDir, const QStringList& disabled, const QString& appDir,
                std::shared_ptr<THeadStartDecode> headStart = nullptr, TLoadFunc load = {});
    ~TPluginLoad();
    TPluginLoad(const TPluginLoad&) = delete;
    TPluginLoad& operator=(const TPluginLoad&) = delete;

    // Waits for the load (not for the head start's decode that may follow
    // it) and hands its result over; once only.
    TLoadedPlugins Take();

private:
    TLoadedPlugins Result;
    std::promise<void> Loaded;
    std::future<void> LoadedFuture = Loaded.get_future();
    std::thread Worker;
};
