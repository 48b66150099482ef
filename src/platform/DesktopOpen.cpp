#include "platform/DesktopOpen.h"

#include <QPointer>
#include <QProcess>

#include "platform/NativePath.h"

namespace DesktopOpen {
namespace {

constexpr int XdgOpenNoTool = 3;  // "a required tool could not be found"
constexpr qsizetype MessageLimit = 300;

// The last lines of what xdg-open wrote, within the limit.
QString ShortMessage(const QByteArray& output)
{
    QString text = QString::fromLocal8Bit(output).trimmed();
    if (text.size() > MessageLimit)
        text = QStringLiteral("…") + text.right(MessageLimit);
    return text;
}

} // namespace

void Open(const QString& path, QObject* context, std::function<void(const TResult&)> onFailure)
{
    // Not owned by the context: a handler still running when the window goes
    // must not be killed with it. The process object goes when it ends.
    auto* process = new QProcess;
    process->setProgram(QStringLiteral("xdg-open"));
    // A file URL of the path's exact bytes, percent-encoded: plain ASCII,
    // so a name that is not UTF-8 survives the argument's encoding.
    const QByteArray url = "file://" + NativePath::Encode(path).toPercentEncoding("/");
    process->setArguments({QString::fromLatin1(url)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    const QPointer<QObject> guard(context);
    const auto report = [guard, onFailure](const TResult& result) {
        if (guard)
            onFailure(result);
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // a crash ends in finished as well
        report(TResult{TFailure::NotFound, 0, process->errorString()});
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, report](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             TResult result;
                             result.Failure = status == QProcess::NormalExit && code == XdgOpenNoTool
                                                ? TFailure::NoHandler
                                                : TFailure::Failed;
                             result.ExitCode = code;
                             result.Message = ShortMessage(process->readAllStandardError());
                             report(result);
                         }
                         process->deleteLater();
                     });
    process->start();
}

} // namespace DesktopOpen
