/*
 * Sends one FileManager1 method call for a local path over the session bus without blocking, and
 * routes every failure to the caller's onFailure on context's thread.
 */
#include "platform/ui/FileManagerBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace {

// Without an address and without the user's bus socket, libdbus would try
// to launch a bus of its own: there is no file manager to reach then.
bool SessionBusExpected()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

} // namespace

void FileManagerBus::Call(const QString& method, const QString& path, QObject* context,
                          std::function<void()> onFailure)
{
    // Failures found before the call are posted with a zero timer, so onFailure never runs inside
    // Call itself, and Qt drops it if context is deleted first.
    const auto fail = [context, onFailure] { QTimer::singleShot(0, context, onFailure); };
    if (!SessionBusExpected()) {
        fail();
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fail();
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), method);
    // The interface takes a list of URIs and a startup id: the path becomes one file URL, and the
    // id stays empty.
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, TimeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, onFailure] {
        if (watcher->isError())
            onFailure();
        watcher->deleteLater();
    });
}
