#include "decode/PluginLoad.h"

#include <QLoggingCategory>

#include "platform/InstallLayout.h"

namespace {
// Warnings are off by default: QT_LOGGING_RULES="zorvin.plugins.warning=true"
// shows them.
Q_LOGGING_CATEGORY(lcPlugins, "zorvin.plugins", QtCriticalMsg)
} // namespace

TLoadedPlugins LoadPlugins(const QString& spiDir, const QStringList& disabled, const QString& appDir)
{
    TLoadedPlugins loaded;
    try {
        loaded.Plugins = std::make_unique<TSPIs>();
    } catch (const ESPIDupCreateSPIs&) {
        return loaded;  // another window of this process hosts the plug-ins
    }
    TSPIs& spis = *loaded.Plugins;
    QStringList* extensions = loaded.Extensions.get();
    // An installed viewer's plug-ins lie below its prefix; a build tree's
    // beside the executable (the program's folder).
    spis.SusieDir = InstallLayout::PluginFolder(appDir);
    spis.AppDir = appDir;
    spis.OnSearch = [disabled](TSPIs&, TSPI& spi, bool&) {
        const QString name = spi.FileName().mid(spi.FileName().lastIndexOf(QLatin1Char('/')) + 1);
        if (disabled.contains(name, Qt::CaseInsensitive))
            spi.Enabled = false;
    };
    spis.OnPictureRegister = [extensions](TSPIs&, TInSPI& spi, const QString& extension, const QString&) {
        if (spi.Enabled)
            extensions->append(QLatin1Char('.') + extension);
    };
    QString folder = spiDir;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    spis.Search(folder.isEmpty() ? QStringLiteral("*.spi") : folder + QStringLiteral("/*.spi"));
    // The events capture this load's state; nothing raises them later.
    spis.OnSearch = nullptr;
    spis.OnPictureRegister = nullptr;
    return loaded;
}

TPluginLoad::TPluginLoad(const QString& spiDir, const QStringList& disabled, const QString& appDir,
                         std::shared_ptr<THeadStartDecode> headStart, TLoadFunc load)
{
    if (headStart)
        headStart->ExpectPlugins();  // before the thread exists: its Take waits from now on
    if (!load)
        load = LoadPlugins;
    Worker = std::thread([this, spiDir, disabled, appDir, headStart, load] {
        // An exception must not leave this thread: it would end the program.
        // A load that fails leaves the viewer without plug-ins.
        try {
            Result = load(spiDir, disabled, appDir);
        } catch (const std::exception& e) {
            qCWarning(lcPlugins, "loading the plug-ins failed: %s", e.what());
            Result = TLoadedPlugins();
        } catch (...) {
            qCWarning(lcPlugins, "loading the plug-ins failed");
            Result = TLoadedPlugins();
        }
        // Take may move the result away once Loaded is set: the decode
        // keeps the collection's address and a copy of the list.
        const TSPIs* plugins = Result.Plugins.get();
        std::unique_ptr<TPluginExtensions> extensions;
        try {
            extensions = std::make_unique<TPluginExtensions>(*Result.Extensions);
        } catch (...) {
            plugins = nullptr;  // out of memory: the head start leaves the file to the loader
        }
        Loaded.set_value();
        if (headStart)
            headStart->DecodeWithPlugins(plugins, extensions.get());
    });
}

TPluginLoad::~TPluginLoad()
{
    if (Worker.joinable())
        Worker.join();
}

TLoadedPlugins TPluginLoad::Take()
{
    LoadedFuture.wait();
    return std::move(Result);
}
