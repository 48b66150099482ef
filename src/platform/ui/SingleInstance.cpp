#include "platform/ui/SingleInstance.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/HandOffRecord.h"
#include "platform/ui/WindowSystem.h"
#include "platform/PlatformLog.h"

namespace {

// A folder that is ours and that nobody else may write into: anything else
// would let another user plant the lock or the socket.
bool OwnFolder(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Opens a lock file of ours. O_NONBLOCK: a FIFO planted under the name would
// otherwise block the open; O_NOFOLLOW: no link leads elsewhere.
int OpenLockFile(const QString& fileName, bool create)
{
    const int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    const int fd = ::open(QFile::encodeName(fileName).constData(), flags, 0600);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr char Answer = 1;

// The socket's address; false when the path does not fit.
bool SocketAddress(const QString& fileName, sockaddr_un* address)
{
    const QByteArray path = QFile::encodeName(fileName);
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits until fd is ready for events or the deadline passes.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

// The client side of one hand-off, on a non-blocking socket.
SingleInstance::TSendResult Exchange(int fd, const QByteArray& record, const QDeadlineTimer& deadline)
{
    using SingleInstance::TSendResult;
    for (qsizetype done = 0; done < record.size();) {
        const ssize_t n = ::send(fd, record.constData() + done, size_t(record.size() - done), MSG_NOSIGNAL);
        if (n > 0)
            done += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))
            continue;
        else
            return TSendResult::NoAnswer;
    }
    for (;;) {
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1)
            return TSendResult::Delivered;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || errno != EAGAIN || !WaitFor(fd, POLLIN, deadline))
            return TSendResult::NoAnswer;
    }
}

} // namespace

// One connection to the server: reads one record, hands it to the handler
// and answers. Gone when the record is answered, refused or overdue.
class THandOffConnection : public QObject {
public:
    THandOffConnection(int fd, THandOffServer::THandler* handler, QObject* parent)
        : QObject(parent), FFd(fd), FHandler(handler), FNotifier(fd, QSocketNotifier::Read)
    {
        connect(&FNotifier, &QSocketNotifier::activated, this, [this] { Read(); });
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, [this] { Finish(); });
        FTimer.start(THandOffServer::RecordTimeoutMs);
    }
    ~THandOffConnection() override { ::close(FFd); }

private:
    void Read()
    {
        // A token's record and a path's.
        const qsizetype limit = 2 * (HandOffRecord::HeaderSize + qsizetype(HandOffRecord::MaxDataSize));
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(FFd, chunk, sizeof chunk, 0);
            if (n > 0) {
                FData.append(chunk, qsizetype(std::min<qsizetype>(n, limit - FData.size())));
                if (FData.size() >= limit)
                    break;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN) {
                Finish();  // the sender went away or failed before a whole record
                return;
            }
            break;
        }
        HandOffRecord::TDecoded record = HandOffRecord::Decode(FData);
        // Token records come before the path's; a token is never a path.
        while (record.Status == HandOffRecord::TStatus::Complete
               && record.DwData == HandOffRecord::ActivationTokenTag) {
            FToken = record.Path;
            FData.remove(0, record.Needed);
            record = HandOffRecord::Decode(FData);
        }
        if (record.Status == HandOffRecord::TStatus::Incomplete)
            return;
        FNotifier.setEnabled(false);
        FTimer.stop();
        if (record.Status == HandOffRecord::TStatus::Complete) {
            // The handler may run a nested event loop (a message box).
            QPointer<THandOffConnection> guard(this);
            try {
                (*FHandler)(record.Path, FToken);
            } catch (const std::exception& error) {
                // A path that could not be opened is still answered: the
                // sender waits for the viewer, not for success.
                qCWarning(lcPlatform) << "handed-off path not opened:" << record.Path << error.what();
            } catch (...) {
                qCWarning(lcPlatform) << "handed-off path not opened:" << record.Path;
            }
            if (!guard)
                return;
            ::send(FFd, &Answer, 1, MSG_NOSIGNAL);
        }
        Finish();
    }

    void Finish()
    {
        FNotifier.setEnabled(false);
        deleteLater();
    }

    int FFd;
    THandOffServer::THandler* FHandler;
    QSocketNotifier FNotifier;
    QTimer FTimer;
    QByteArray FData;
    QString FToken;  // from the token's record, if one came
};

namespace SingleInstance {

QString RuntimeFolder()
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (xdg.startsWith('/') && OwnFolder(xdg)) {
        QString folder = QFile::decodeName(xdg);
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        return folder;
    }
    const QByteArray own = "/tmp/zorvin-" + QByteArray::number(::geteuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!OwnFolder(own))
        return {};
    return QFile::decodeName(own) + QLatin1Char('/');
}

TSendResult SendHandOff(const QString& folder, const QString& path, int timeoutMs, const QString& activationToken)
{
    sockaddr_un address;
    if (folder.isEmpty() || !SocketAddress(folder + QLatin1String(ServerName), &address))
        return TSendResult::NoViewer;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return TSendResult::NoViewer;
    const QDeadlineTimer deadline(timeoutMs);
    int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (r != 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline)) {
        // A full backlog: the connection completes once the viewer accepts.
        int error = 0;
        socklen_t length = sizeof error;
        r = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
    }
    QByteArray records;
    if (!activationToken.isEmpty())
        records = HandOffRecord::EncodeActivationToken(activationToken);
    records += HandOffRecord::Encode(path);
    const TSendResult result = r == 0 ? Exchange(fd, records, deadline) : TSendResult::NoViewer;
    ::close(fd);
    return result;
}

void BringToFront(QWidget* window, const QString& activationToken)
{
    // Qt's Wayland platform activates with the token it finds in the
    // environment, during the activation call. Removed afterwards, so that
    // no program started later inherits it.
    const bool token = !activationToken.isEmpty() && WindowSystem::IsWayland();
    if (token)
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    // Leaving the minimised state restores the window as it was before
    // (normal, maximised or full screen).
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    if (token)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace SingleInstance

TInstanceMutex::TInstanceMutex(const QString& folder)
{
    if (!folder.isEmpty())
        FFileName = folder + QLatin1String(SingleInstance::MutexName);
}

TInstanceMutex::~TInstanceMutex()
{
    if (FFd >= 0)
        ::close(FFd);  // drops the lock; the file stays for the next viewer
}

bool TInstanceMutex::Exists() const
{
    if (FFileName.isEmpty())
        return false;
    const int fd = OpenLockFile(FFileName, false);
    if (fd < 0)
        return false;  // no file: no viewer has ever run here
    // Viewers hold shared locks; the exclusive one is refused while any does.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool TInstanceMutex::Create()
{
    if (FFd >= 0)
        return true;
    if (FFileName.isEmpty())
        return false;
    const int fd = OpenLockFile(FFileName, true);
    if (fd < 0)
        return false;
    // Another start may hold the exclusive lock for the moment of its test;
    // a few tries outlast it, while a process that keeps it for good cannot
    // keep this viewer from starting.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            FFd = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        ::usleep(2000);
    }
    ::close(fd);
    return false;
}

THandOffServer::THandOffServer(const QString& folder, THandler handler, QObject* parent)
    : QObject(parent)
    , FFolder(folder)
    , FHandler(std::move(handler))
{
}

THandOffServer::~THandOffServer()
{
    if (FServerFd >= 0) {
        ::close(FServerFd);
        ::unlink(QFile::encodeName(FFolder + QLatin1String(SingleInstance::ServerName)).constData());
    }
    if (FLockFd >= 0)
        ::close(FLockFd);
}

bool THandOffServer::Listening() const
{
    return FServerFd >= 0;
}

bool THandOffServer::Listen()
{
    if (Listening())
        return true;
    sockaddr_un address;
    const QString name = FFolder + QLatin1String(SingleInstance::ServerName);
    if (FFolder.isEmpty() || !SocketAddress(name, &address))
        return false;
    // One viewer serves at a time: the one holding the server lock. A socket
    // file without a holder was left by a viewer that died and is replaced.
    const int lock = OpenLockFile(name + QLatin1String(".lock"), true);
    if (lock < 0)
        return false;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return false;
    }
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // The folder is the user's own (mode 0700); the socket is too.
    const bool listening = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::chmod(address.sun_path, 0600) == 0 && ::listen(fd, 16) == 0;
    if (!listening) {
        if (fd >= 0)
            ::close(fd);
        ::close(lock);
        return false;
    }
    FServerFd = fd;
    FLockFd = lock;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &THandOffServer::Accept);
    return true;
}

void THandOffServer::Accept()
{
    for (;;) {
        const int fd = ::accept4(FServerFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;  // none left (or a failure that the next connection retries)
        }
        new THandOffConnection(fd, &FHandler, this);
    }
}
