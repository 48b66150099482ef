// The plug-in loading thread: a load that throws leaves the viewer running
// without plug-ins, says why in its logging category, and does not leave a
// head start waiting for plug-ins that will never come.

#include <gtest/gtest.h>

#include <QImage>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <mutex>
#include <stdexcept>

#include "decode/HeadStartDecode.h"
#include "decode/PluginLoad.h"

namespace {

// Guards Logged, which the handler fills from whatever thread logs, here the loading thread, while
// the test clears and reads it.
std::mutex LogLock;
QStringList Logged;

// Prefixes the category name so the test can check that the failure was logged under
// zorvin.plugins.
void Capture(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(LogLock);
    Logged << QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
}

TEST(PluginLoad, ALoadThatThrowsGivesNoPluginsAndIsLogged)
{
    struct Case {
        const char* Title;
        TPluginLoad::TLoadFunc Load;
        const char* Said;
    };
    // The first loader throws a std::exception whose message must reach the log; the second throws
    // an int, which carries no message, so a fixed text is expected instead.
    const Case cases[] = {
        {"a standard exception",
         [](const QString&, const QStringList&, const QString&) -> TLoadedPlugins {
             throw std::runtime_error("no room for the plug-ins");
         },
         "no room for the plug-ins"},
        {"anything else", [](const QString&, const QStringList&, const QString&) -> TLoadedPlugins { throw 7; },
         "loading the plug-ins failed"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString start = dir.filePath(QStringLiteral("start.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(start));

    // Turns the category's warnings on so the failure message reaches Capture whatever the default
    // rules are.
    QLoggingCategory::setFilterRules(QStringLiteral("zorvin.plugins.warning=true"));
    const QtMessageHandler previous = qInstallMessageHandler(Capture);
    for (const Case& c : cases) {
        {
            std::lock_guard lock(LogLock);
            Logged.clear();
        }
        TDecodeParams params;
        // A head start for start.png is handed to the loader, as the viewer does, so the test can
        // see what the failed load leaves in it.
        auto head = std::make_shared<THeadStartDecode>(start, params);
        TPluginLoad load(QString(), {}, QString(), head, c.Load);
        const TLoadedPlugins loaded = load.Take();
        EXPECT_FALSE(loaded.Plugins) << c.Title;
        // Even after a failure Extensions is set, only empty, so readers need no null check.
        ASSERT_TRUE(loaded.Extensions) << c.Title;
        EXPECT_TRUE(loaded.Extensions->isEmpty()) << c.Title;
        TBufImage slot;
        // Take must find nothing, so the viewer falls back to reading start.png itself instead of
        // waiting on the failed load.
        EXPECT_FALSE(head->Take(start, params, &slot)) << c.Title << ": the loader reads the file itself";
        std::lock_guard lock(LogLock);
        ASSERT_EQ(Logged.size(), 1) << c.Title;
        EXPECT_TRUE(Logged[0].startsWith(QStringLiteral("zorvin.plugins: "))) << c.Title;
        EXPECT_TRUE(Logged[0].contains(QString::fromLatin1(c.Said))) << c.Title;
    }
    // The handler and filter rules are restored so later tests log as usual.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

} // namespace
