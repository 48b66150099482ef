#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/CommandLineHelp.h"
#include "app/ExitDeadline.h"
#include "app/TerminationSignals.h"
#include "app/uMain.h"
#include "decode/HeadStartDecode.h"
#include "decode/MonitorProfile.h"
#include "decode/PluginLoad.h"
#include "decode/ui/PluginMessageBox.h"
#include "display/uZorvinView.h"
#include "platform/NativePath.h"
#include "platform/ProgramFolder.h"
#include "platform/TProfileFile.h"
#include "platform/ui/DisplayProfile.h"
#include "platform/ui/EarlyScreen.h"
#include "platform/ui/SingleInstance.h"
#include "settings/DecodeSettings.h"
#include "settings/uOption.h"

namespace {

constexpr int StartingViewerWaitMs = 5000;
constexpr int TakeOverIntervalMs = 2000;
// How long the ending waits for the threads once the settings are saved.
constexpr std::chrono::milliseconds ExitGrace{3000};

// The executable's folder, known before any application object exists.
QString ExecutableFolder()
{
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.isEmpty() ? QString() : QFileInfo(executable).absolutePath();
}

// The first argument, by its exact bytes (see NativePath); empty for none.
QString StartPath(int argc, char* argv[])
{
    return argc > 1 ? NativePath::Decode(QByteArray(argv[1])) : QString();
}

// Prints the usage or the version when the first argument asks for it and
// no entry of the working folder has that name; the exit code then, else -1.
int AnswerCommandLine(int argc, char* argv[])
{
    const QString first = StartPath(argc, argv);
    if (first.isEmpty())
        return -1;
    const bool exists = NativePath::KindOf(first) != NativePath::TKind::Missing;
    QString text;
    switch (CommandLineHelp::Request(first, exists)) {
    case CommandLineHelp::TRequest::None:
        return -1;
    case CommandLineHelp::TRequest::Help:
        text = CommandLineHelp::Usage();
        break;
    case CommandLineHelp::TRequest::Version:
        text = CommandLineHelp::Version();
        break;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Another viewer runs and only one is allowed: hand it the first argument
// (none: it only comes to the front) and end. A viewer that has taken the
// mutex but is not listening yet is still starting: it is asked again for a
// few seconds, so that a quick second start does not lose its file. A viewer
// that cannot be reached loses the argument without a message.
int HandOff(int argc, char* argv[], const QString& runtimeFolder, const TInstanceMutex& mutex)
{
    QCoreApplication app(argc, argv);
    const QString path = StartPath(argc, argv);
    const QDeadlineTimer startingViewer(StartingViewerWaitMs);
    // A launcher on Wayland gives the start a token that lets the window it
    // starts come to the front: here the running viewer's window.
    const QString token = qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
    while (SingleInstance::SendHandOff(runtimeFolder, path, SingleInstance::AnswerTimeoutMs, token)
               == SingleInstance::TSendResult::NoViewer
        && mutex.Exists() && !startingViewer.hasExpired())
        QThread::msleep(100);
    return 0;
}

// Decodes the start file with the settings the window will have, for the
// screen it will open on and the primary monitor's profile. A window that
// opens on a monitor of another profile decodes the file again: the head
// start's picture is taken only for the parameters it was made with.
std::shared_ptr<THeadStartDecode> BeginHeadStart(const QString& path, const TProfileFile& settings, QSize screenSize,
                                                 const QByteArray& displayProfile)
{
    TOption options(settings.FileName(), screenSize);
    options.Load(settings);
    TDecodeParams params = DecodeParamsOf(options, screenSize);
    params.MonitorProfile = MonitorProfileInUse(options.Color.MonitorProfile, displayProfile);
    return std::make_shared<THeadStartDecode>(path, params);
}

// Whether the application will show its window through X11: the X server's
// screen is then the one it opens on.
bool UsesX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt takes the first thread that asks for its per-thread data for the
    // application's main thread. This one asks before any other thread
    // exists; the start-up decode's thread touches none of Qt's global state.
    QThread::currentThread();

    // --help and --version answer and end before anything else: a second
    // start must not hand them to a running viewer.
    if (const int answered = AnswerCommandLine(argc, argv); answered >= 0)
        return answered;

    const QString programFolder = ProgramFolder::Choose(
        ExecutableFolder(), qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
    // Zorvin.ini is read here, once: the single-instance check, the head
    // start, the plug-in load and the window all take their settings from
    // this copy.
    const TProfileFile settings(programFolder + QStringLiteral("Zorvin.ini"));
    const bool multiProcess = TOption::ReadMultiProcess(settings);

    const QString runtimeFolder = SingleInstance::RuntimeFolder();
    TInstanceMutex mutex(runtimeFolder);
    if (!multiProcess && mutex.Exists())
        return HandOff(argc, argv, runtimeFolder, mutex);
    // A mutex that cannot be made leaves this viewer without one; it runs.
    mutex.Create();

    // The start file's decode runs while the application connects to the
    // display and the window is built. It needs the screen's size for its
    // scale and the monitor's profile for its colours: asked of the X server
    // directly when there is one, else of the application once it exists.
    std::shared_ptr<THeadStartDecode> headStart;
    if (argc > 1 && UsesX11()) {
        if (const TEarlyScreen early = ReadEarlyScreen(); !early.Size.isEmpty())
            headStart = BeginHeadStart(StartPath(argc, argv), settings, early.Size, early.Profile);
    }

    // The plug-ins load on a thread of their own, with the folder and the
    // disabled names that the window will read from the same settings: from
    // here when the first frame needs them, or from the window once its
    // first frame shows the head start's picture, so that loading their
    // libraries does not compete with that frame for the cores. A start file
    // of a plug-in format is decoded by that thread as soon as they are in.
    std::unique_ptr<TPluginLoad> pluginLoad;
    if (!headStart || !headStart->Started()) {
        TOption options(settings.FileName(), QSize());
        options.Load(settings);
        pluginLoad = std::make_unique<TPluginLoad>(options.SPIDir, options.DisableSPIs, ExecutableFolder(), headStart);
    }

    // Armed after the event loop, it outlives the window and the application.
    std::optional<TExitDeadline> exitDeadline;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorvin Lite"));
    QuitOnTerminationSignals();
    PluginMessageBox::Install();  // plug-ins' version boxes

    // The application has taken its own options out of argv. The path is
    // decoded by its exact bytes: Qt's arguments() cannot name a file whose
    // name is not UTF-8.
    const QString startPath = StartPath(argc, argv);
    if (!startPath.isEmpty() && !headStart) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize pixels = screen ? screen->size() * screen->devicePixelRatio() : QSize();
        headStart = BeginHeadStart(startPath, settings, pixels, TDisplayProfile().Profile());
    }

    // The window takes the settings read above and writes them when it
    // closes or, at the latest, when it is destroyed.
    TfrmMain window(settings);
    if (!startPath.isEmpty())
        window.SetStartPath(startPath);  // further arguments are ignored
    window.SetHeadStart(std::move(headStart));
    window.SetPluginLoad(std::move(pluginLoad));

    // A second start's path, opened before the answer lets that start end.
    // The server listens at once; its connections wait for the event loop,
    // by which time the first showing has made the view.
    THandOffServer server(runtimeFolder, [&window](const QString& path, const QString& token) {
        SingleInstance::BringToFront(&window, token);
        if (path.isEmpty())
            return;
        if (window.View())
            window.View()->OpenPath(path, true);
        else
            window.SetStartPath(path);
    });
    // With MultiProcess on, another viewer may serve; when it ends, this one
    // takes over, so that a later single-instance start still finds a viewer.
    QTimer takeOver;
    takeOver.setInterval(TakeOverIntervalMs);
    QObject::connect(&takeOver, &QTimer::timeout, [&server, &takeOver] {
        if (server.Listen())
            takeOver.stop();
    });
    if (!server.Listen() && !runtimeFolder.isEmpty())
        takeOver.start();
    window.show();  // the first showing makes the view
    int status = QApplication::exec();
    // The settings go first; then the window's threads are stopped, which a
    // plug-in stuck in a call would hold up for ever. Settings that could not
    // be written make the program's end a failure.
    window.SaveAtExit();
    if (!window.SaveFailure().isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(window.SaveFailure()));
        status = EXIT_FAILURE;
    }
    EndAtOnceOnTerminationSignals();
    exitDeadline.emplace(ExitGrace, status);
    return status;
}
